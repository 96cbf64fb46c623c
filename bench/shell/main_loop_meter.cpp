// The app itself with a meter on its window's main loop, for big_batch.mjs.
// Every 2 ms a timeout notes how long it really waited; every 100 ms the
// longest wait goes to the file named by TAVRUN_MAIN_LOOP_LOG as
// "<monotonic time µs at its end> <its length µs>". Without the variable it
// is the app.
#include <glib.h>

#include <algorithm>
#include <cstdio>

#include "lib/run.h"

namespace {

struct Meter {
  std::FILE* out;
  gint64 last;
  gint64 window_start;
  gint64 longest;
  gint64 longest_end;
};

gboolean tick(gpointer data) {
  auto* meter = static_cast<Meter*>(data);
  const gint64 now = g_get_monotonic_time();
  if (now - meter->last > meter->longest) {
    meter->longest = now - meter->last;
    meter->longest_end = now;
  }
  meter->last = now;
  if (now - meter->window_start >= 100000) {
    std::fprintf(meter->out, "%lld %lld\n", static_cast<long long>(meter->longest_end),
                 static_cast<long long>(meter->longest));
    std::fflush(meter->out);
    meter->window_start = now;
    meter->longest = 0;
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* path = g_getenv("TAVRUN_MAIN_LOOP_LOG")) {
    const gint64 now = g_get_monotonic_time();
    static Meter meter{std::fopen(path, "w"), now, now, 0, now};
    if (meter.out != nullptr) g_timeout_add_full(G_PRIORITY_DEFAULT, 2, tick, &meter, nullptr);
  }
  tavrun::lib::run(argc, argv);
}
