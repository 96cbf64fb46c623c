// The app's web process and its resident memory, read from /proc, for the
// tests that act on the page's process and the benchmarks that watch what
// the page costs while it works.
import { readdir, readFile } from 'node:fs/promises';

/**
 * The pid of the web process the host `hostPid` started; null while it has
 * none, or when the host is gone. A few small reads, so a caller that looks
 * again and again sees it the moment it exists.
 */
export async function startedWebProcess(hostPid) {
  let tasks;
  try {
    tasks = await readdir(`/proc/${hostPid}/task`);
  } catch {
    return null;
  }
  // Any thread may start it, and each thread lists its own children.
  for (const task of tasks) {
    const children = await readFile(`/proc/${hostPid}/task/${task}/children`, 'utf8').catch(() => '');
    for (const child of children.split(' ').filter(Boolean)) {
      const comm = await readFile(`/proc/${child}/comm`, 'utf8').catch(() => '');
      if (comm.startsWith('WebKitWebProc')) return Number(child);
    }
  }
  return null;
}

/** The pid of the web process the host `hostPid` started. */
export async function webProcessOf(hostPid) {
  const pid = await startedWebProcess(hostPid);
  if (pid === null) throw new Error('no web process found');
  return pid;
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
