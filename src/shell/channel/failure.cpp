#include "shell/channel/failure.h"

#include <cerrno>
#include <initializer_list>
#include <system_error>

namespace tavrun::shell {

namespace {

struct ErrnoKind {
  FailureCode code;
  std::initializer_list<int> values;
};

// Every errno of Linux, by the sentence its student should read. Most can
// only come from places the host never goes (streams, sockets, keys), and
// read as the general `system` sentence; they are listed all the same, so
// that a value is placed on purpose and a new one is noticed by the test.
const ErrnoKind kErrnoKinds[] = {
    {FailureCode::disk_full, {ENOSPC, EDQUOT, EFBIG}},
    {FailureCode::not_allowed, {EPERM, EACCES, EROFS}},
    {FailureCode::missing, {ENOENT, ENOTDIR}},
    {FailureCode::exists, {EEXIST, ENOTEMPTY}},
    {FailureCode::busy, {EBUSY, ETXTBSY, EAGAIN, EINTR, ERESTART, EDEADLK, ENOLCK, EALREADY, EINPROGRESS}},
    {FailureCode::resources, {ENOMEM, EMFILE, ENFILE, ENOBUFS, ENOSR, EUSERS, EMLINK}},
    {FailureCode::bad_name, {ENAMETOOLONG, ELOOP, EILSEQ, EISDIR, ENOTUNIQ}},
    {FailureCode::other_drive, {EXDEV}},
    {FailureCode::drive_unreachable,
     {ESTALE, ENXIO, ENODEV, ENOMEDIUM, EMEDIUMTYPE, EREMOTEIO, EREMOTE, ENOLINK, ECOMM, ENONET, ETIMEDOUT,
      EHOSTDOWN, EHOSTUNREACH, ENETDOWN, ENETUNREACH, ENETRESET, ECONNABORTED, ECONNRESET, ECONNREFUSED,
      ENOTCONN, ESHUTDOWN, EREMCHG, ERFKILL}},
    {FailureCode::unsupported,
     {ENOTSUP, ENOSYS, ENOTTY, ENOTBLK, ESPIPE, EPROTONOSUPPORT, ESOCKTNOSUPPORT, EPFNOSUPPORT, EAFNOSUPPORT,
      ENOPROTOOPT, EPROTOTYPE}},
    {FailureCode::io, {EIO, EUCLEAN, EBADMSG, ENODATA, EOVERFLOW, EPIPE, ESTRPIPE, ENOSTR, ETIME}},
    {FailureCode::system,
     {ESRCH,       EINVAL,      EBADF,      EBADFD,     EFAULT,     ECHILD,     E2BIG,          ENOEXEC,
      EDOM,        ERANGE,      ENOMSG,     EIDRM,      ECHRNG,     EL2NSYNC,   EL3HLT,         EL3RST,
      ELNRNG,      EUNATCH,     ENOCSI,     EL2HLT,     EBADE,      EBADR,      EXFULL,         ENOANO,
      EBADRQC,     EBADSLT,     EBFONT,     ENOPKG,     EADV,       ESRMNT,     EPROTO,         EMULTIHOP,
      EDOTDOT,     ELIBACC,     ELIBBAD,    ELIBSCN,    ELIBMAX,    ELIBEXEC,   ENOTSOCK,       EDESTADDRREQ,
      EMSGSIZE,    EADDRINUSE,  EADDRNOTAVAIL, EISCONN, ETOOMANYREFS, ENOTNAM,  ENAVAIL,        EISNAM,
      ECANCELED,   ENOKEY,      EKEYEXPIRED, EKEYREVOKED, EKEYREJECTED, EOWNERDEAD, ENOTRECOVERABLE, EHWPOISON}},
};

const ErrnoKind* kind_of(int errnum) {
  for (const auto& kind : kErrnoKinds) {
    for (const int value : kind.values) {
      if (value == errnum) return &kind;
    }
  }
  return nullptr;
}

}  // namespace

std::string_view code_name(FailureCode code) {
  return kFailureCodeNames[static_cast<std::size_t>(code)].second;
}

FailureCode errno_kind(int errnum) {
  const ErrnoKind* kind = kind_of(errnum);
  return kind ? kind->code : FailureCode::system;
}

bool errno_listed(int errnum) { return kind_of(errnum) != nullptr; }

Failure system_failure(int errnum, std::string_view context) {
  std::string detail(context);
  if (!detail.empty()) detail += ": ";
  detail += std::generic_category().message(errnum);
  return {errno_kind(errnum), std::move(detail)};
}

}  // namespace tavrun::shell
