// The app's web process and its resident memory, read from /proc, for the
// benchmarks that watch what the page costs while it works.
import { readdir, readFile } from 'node:fs/promises';

/** The pid of the web process the host `hostPid` started. */
export async function webProcessOf(hostPid) {
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await readFile(`/proc/${entry}/stat`, 'utf8');
      const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === hostPid && comm.startsWith('WebKitWebProc')) return Number(entry);
    } catch {
      // Gone while we looked.
    }
  }
  throw new Error('no web process found');
}

/** The pid of the host (the app or a benchmark's variant of it) whose data folder lies under `dataHome`. */
export async function hostPidOf(dataHome) {
  const wanted = `XDG_DATA_HOME=${dataHome}`;
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const comm = (await readFile(`/proc/${entry}/comm`, 'utf8')).trim();
      if (!comm.startsWith('tavrun')) continue;
      const environ = (await readFile(`/proc/${entry}/environ`, 'utf8')).split('\0');
      if (environ.includes(wanted)) return Number(entry);
    } catch {
      // Gone while we looked.
    }
  }
  throw new Error('no host process found');
}

/** The resident memory of `pid`, in bytes. */
export async function rss(pid) {
  const status = await readFile(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+) kB/.exec(status)[1]) * 1024;
}
