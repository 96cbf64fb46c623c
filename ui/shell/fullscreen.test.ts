// @vitest-environment jsdom
// Full screen: in the desktop shell the host's window call, on and off, a
// refusal ignored; in the browser the Fullscreen API only when the state
// differs, refusals and a missing API ignored, and an "off" asked while an
// "on" is still pending leaves full screen once the request has gone through.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, removeTestBridge } from './ipc/testBridge';
import { setFullscreen } from './fullscreen';

describe('in the desktop shell', () => {
  afterEach(removeTestBridge);

  it('asks the host to switch the window on and off', async () => {
    const invoke = installTestBridge();
    await setFullscreen(true);
    await setFullscreen(false);
    expect(invoke.mock.calls).toEqual([
      ['plugin:window|set_fullscreen', { value: true }],
      ['plugin:window|set_fullscreen', { value: false }],
    ]);
  });

  it('ignores a refusal and still runs the next call', async () => {
    const invoke = installTestBridge({
      'plugin:window|set_fullscreen': (body: unknown) => {
        if ((body as { value: boolean }).value) throw { code: 'refused', detail: 'not allowed' };
        return null;
      },
    });
    await expect(setFullscreen(true)).resolves.toBeUndefined();
    await setFullscreen(false);
    expect(invoke).toHaveBeenCalledTimes(2);
  });
});

describe('in the browser', () => {
  let shownElement: Element | null;
  let request: ReturnType<typeof vi.fn>;
  let exit: ReturnType<typeof vi.fn>;

  beforeEach(() => {
    shownElement = null;
    Object.defineProperty(document, 'fullscreenElement', { configurable: true, get: () => shownElement });
    request = vi.fn(async () => void (shownElement = document.documentElement));
    exit = vi.fn(async () => void (shownElement = null));
    document.documentElement.requestFullscreen = request as never;
    document.exitFullscreen = exit as never;
  });

  it.each([
    ['on from the window', false, true, 1, 0],
    ['on when already full screen', true, true, 0, 0],
    ['off from full screen', true, false, 0, 1],
    ['off when not full screen', false, false, 0, 0],
  ])('%s', async (_name, shown, on, requests, exits) => {
    shownElement = shown ? document.documentElement : null;
    await setFullscreen(on);
    expect([request.mock.calls.length, exit.mock.calls.length]).toEqual([requests, exits]);
  });

  it('ignores a refused request', async () => {
    request.mockRejectedValueOnce(new TypeError('Permissions check failed'));
    await expect(setFullscreen(true)).resolves.toBeUndefined();
    expect(shownElement).toBeNull();
  });

  it('ignores a page without the Fullscreen API', async () => {
    document.documentElement.requestFullscreen = undefined as never;
    await expect(setFullscreen(true)).resolves.toBeUndefined();
  });

  it('leaves full screen when "off" is asked while "on" is still pending', async () => {
    let grant = () => {};
    request.mockImplementationOnce(() => new Promise<void>((done) => (grant = () => ((shownElement = document.documentElement), done()))));
    const on = setFullscreen(true);
    const off = setFullscreen(false);
    await vi.waitFor(() => expect(request).toHaveBeenCalled());
    grant();
    await Promise.all([on, off]);
    expect(exit).toHaveBeenCalledTimes(1);
    expect(shownElement).toBeNull();
  });
});
