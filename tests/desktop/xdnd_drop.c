/* Drops a uri list on a window the way a file manager does, speaking the
 * XDND protocol itself: the tests' X server cannot start a drag from a real
 * pointer, and the window only needs the protocol's messages.
 * Usage: xdnd_drop <window id> <x> <y> <uri list>
 * The point is in the window's own pixels. Prints "accepted" or "refused"
 * as the window's last status said, then waits for the drop to finish. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>

static Display *display;
static Window source, target;
static Atom XdndEnter, XdndPosition, XdndStatus, XdndDrop, XdndFinished, XdndSelection, XdndActionCopy, XdndAware,
    uri_list;

static void send_message(Atom type, long l1, long l2, long l3, long l4) {
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)source;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

/* The next event, or 0 after ten seconds. */
static int next_event(XEvent *event) {
  int fd = ConnectionNumber(display);
  for (;;) {
    if (XPending(display)) {
      XNextEvent(display, event);
      return 1;
    }
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    struct timeval wait = {10, 0};
    if (select(fd + 1, &ready, NULL, NULL, &wait) <= 0) return 0;
  }
}

/* Answers a request for the dragged data with the uri list. */
static void answer(XSelectionRequestEvent *request, const char *uris) {
  XEvent reply = {0};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request->requestor;
  reply.xselection.selection = request->selection;
  reply.xselection.target = request->target;
  reply.xselection.time = request->time;
  reply.xselection.property = None;
  if (request->target == uri_list) {
    XChangeProperty(display, request->requestor, request->property, uri_list, 8, PropModeReplace,
                    (const unsigned char *)uris, (int)strlen(uris));
    reply.xselection.property = request->property;
  }
  XSendEvent(display, request->requestor, False, NoEventMask, &reply);
  XFlush(display);
}

int main(int argc, char **argv) {
  if (argc != 5) return 2;
  display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  target = (Window)strtoul(argv[1], NULL, 0);
  const char *uris = argv[4];
  XdndEnter = XInternAtom(display, "XdndEnter", False);
  XdndPosition = XInternAtom(display, "XdndPosition", False);
  XdndStatus = XInternAtom(display, "XdndStatus", False);
  XdndDrop = XInternAtom(display, "XdndDrop", False);
  XdndFinished = XInternAtom(display, "XdndFinished", False);
  XdndSelection = XInternAtom(display, "XdndSelection", False);
  XdndActionCopy = XInternAtom(display, "XdndActionCopy", False);
  XdndAware = XInternAtom(display, "XdndAware", False);
  uri_list = XInternAtom(display, "text/uri-list", False);

  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *version = NULL;
  if (XGetWindowProperty(display, target, XdndAware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &version) !=
          Success ||
      count != 1) {
    fprintf(stderr, "the window takes no drops\n");
    return 1;
  }
  long protocol = *(Atom *)version < 5 ? (long)*(Atom *)version : 5;
  XFree(version);

  int root_x, root_y;
  Window child;
  XTranslateCoordinates(display, target, DefaultRootWindow(display), atoi(argv[2]), atoi(argv[3]), &root_x, &root_y,
                        &child);
  source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, XdndSelection, source, CurrentTime);

  send_message(XdndEnter, protocol << 24, (long)uri_list, 0, 0);
  send_message(XdndPosition, 0, ((long)root_x << 16) | root_y, CurrentTime, (long)XdndActionCopy);
  int accepted = -1;
  XEvent event;
  while (accepted < 0) {
    if (!next_event(&event)) {
      fprintf(stderr, "no status from the window\n");
      return 1;
    }
    if (event.type == SelectionRequest) answer(&event.xselectionrequest, uris);
    if (event.type == ClientMessage && event.xclient.message_type == XdndStatus) accepted = event.xclient.data.l[1] & 1;
  }
  printf("%s\n", accepted ? "accepted" : "refused");
  fflush(stdout);
  if (!accepted) {
    send_message(XInternAtom(display, "XdndLeave", False), 0, 0, 0, 0);
    XCloseDisplay(display);
    return 0;
  }
  send_message(XdndDrop, 0, CurrentTime, 0, 0);
  for (;;) {
    if (!next_event(&event)) {
      fprintf(stderr, "the drop did not finish\n");
      return 1;
    }
    if (event.type == SelectionRequest) answer(&event.xselectionrequest, uris);
    if (event.type == ClientMessage && event.xclient.message_type == XdndFinished) break;
  }
  XCloseDisplay(display);
  return 0;
}
