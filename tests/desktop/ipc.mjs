// Code run in the page with the host channel in scope, as the interface
// itself calls the host: answers { value } or { error }.

/**
 * Runs `body` (an async function body with `ipc` in scope; `arguments` are
 * `args`) in the page. An Error is answered as its text, any other rejection
 * as it is.
 */
export function inPage(app, body, ...args) {
  return app.executeAsync(
    `const done = arguments[arguments.length - 1];
     const ipc = window.__TAVRUN_IPC__;
     (async () => { ${body} })().then(
       (value) => done({ value }),
       (error) => done({ error: error instanceof Error ? String(error) : error }));`,
    ...args,
  );
}
