// The interface's one way to reach the host: named commands, events from the
// host, and progress channels. The host injects its bridge object into our own
// pages only; outside the desktop shell (the browser preview) it is absent.
//
// Bridge contract (must match src/shell/channel/bridge_script.cpp):
//   window.__TAVRUN_IPC__.invoke(cmd, body, headers) -> Promise<unknown>
//     body: a JSON-able value (sent as JSON) or a Uint8Array (sent raw);
//     resolves with the command's JSON value (a Uint8Array for commands that
//     answer bytes, such as plugin:fs|read_file), rejects with {code, detail}
//     (the codes of failureCodes.ts; `unreachable` when the request never
//     reached the host).
//   window.__TAVRUN_IPC__.listen(event, handler) -> number (listener id)
//   window.__TAVRUN_IPC__.unlisten(event, id)
//   window.__TAVRUN_IPC__.channel(handler) -> number (channel id); a channel is
//     passed as an argument in the form {"__channel__": id}.

/** The host's application commands. Must match src/lib/command_names.h. */
export const HOST_COMMANDS = [
  'db_batch',
  'save_begin',
  'save_part',
  'save_end',
  'save_abort',
  'attachment_trash',
  'backup_auto',
  'backup_list',
  'backup_snapshot',
  'backup_export',
  'backup_restore_file',
  'backup_restore_snapshot',
  'update_available',
  'update_check',
  'update_install',
  'closeguard_ready',
  'exit_app',
  'attachment_import',
  'import_folder_list',
  'import_read',
] as const;

export type HostCommand = (typeof HOST_COMMANDS)[number];

export interface BridgeObject {
  invoke(cmd: string, body: unknown, headers?: Record<string, string>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): number;
  unlisten(event: string, id: number): void;
  channel(handler: (message: unknown) => void): number;
}

declare global {
  interface Window {
    __TAVRUN_IPC__?: BridgeObject;
  }
}

function bridge(): BridgeObject {
  const found = typeof window !== 'undefined' ? window.__TAVRUN_IPC__ : undefined;
  if (!found) throw new Error('Ikke i skrivebordsappen');
  return found;
}

/** True only inside the desktop shell, where the host's bridge object exists. */
export function inDesktopShell(): boolean {
  return typeof window !== 'undefined' && window.__TAVRUN_IPC__ !== undefined;
}

/** Calls a host command with named (camelCase) arguments; outside the shell it rejects. */
export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return (await bridge().invoke(cmd, args)) as T;
}

/** Calls a host command whose request body is raw bytes, with request headers. */
export async function invokeRaw<T = unknown>(
  cmd: string,
  body: Uint8Array,
  headers: Record<string, string>,
): Promise<T> {
  return (await bridge().invoke(cmd, body, headers)) as T;
}

/** Listens for a host event; resolves with the function that stops listening. */
export async function listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<() => void> {
  const b = bridge();
  const id = b.listen(event, handler as (payload: unknown) => void);
  return () => b.unlisten(event, id);
}

/** A progress channel: pass it as a command argument, receive the host's messages. */
export class Channel<T = unknown> {
  onmessage: (message: T) => void = () => {};
  readonly id: number;

  constructor() {
    this.id = bridge().channel((message) => this.onmessage(message as T));
  }

  toJSON(): { __channel__: number } {
    return { __channel__: this.id };
  }
}
