// @vitest-environment jsdom
// Drops the host hands over from another program. Groups: what the host's
// payload tells; the drop goes to the innermost element under its point that
// takes it, bubbling past ones that decline, and is left untaken otherwise.

import { cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emitTestEvent, installTestBridge, removeTestBridge } from './ipc/testBridge';
import { FILES_DROPPED_EVENT, HOST_DROP_EVENT, hostDropOf, startHostFileDrops, useHostDrop, type HostDrop } from './hostFileDrops';

describe('the host payload', () => {
  it.each([
    [
      'a file with spaces and Danish letters and a folder',
      { paths: [{ path: '/home/elev/Noter om æbler.txt', folder: false }, { path: '/home/elev/Skole', folder: true }], x: 12, y: 30.5 },
      { files: [{ path: '/home/elev/Noter om æbler.txt', name: 'Noter om æbler.txt' }], folders: ['/home/elev/Skole'], x: 12, y: 30.5 },
    ],
    ['no paths', { paths: [], x: 1, y: 1 }, null],
    ['entries without a path are left out', { paths: [{ folder: true }, { path: '' }], x: 1, y: 1 }, null],
    ['no point', { paths: [{ path: '/a.txt', folder: false }] }, null],
    ['nothing at all', undefined, null],
  ])('%s', (_what, payload, expected) => {
    expect(hostDropOf(payload)).toEqual(expected);
  });
});

function Target({ testId, takes, log, children }: { testId: string; takes: boolean; log: string[]; children?: React.ReactNode }) {
  const ref = useHostDrop((drop: HostDrop) => {
    log.push(`${testId} ${takes ? 'took' : 'declined'} ${drop.files.map((f) => f.name).join(',')}@${drop.x},${drop.y}`);
    return takes;
  });
  return (
    <div ref={ref} data-testid={testId}>
      {children}
    </div>
  );
}

describe('routing a host drop', () => {
  let under: Element | null = null;
  let reachedWindow: Array<{ taken: boolean }> = [];
  const onWindow = (event: Event) => reachedWindow.push({ taken: event.defaultPrevented });
  beforeEach(async () => {
    installTestBridge();
    await startHostFileDrops();
    // The page has no layout here: the point lands where the case says.
    document.elementFromPoint = vi.fn(() => under);
    reachedWindow = [];
    window.addEventListener(HOST_DROP_EVENT, onWindow);
  });
  afterEach(() => {
    window.removeEventListener(HOST_DROP_EVENT, onWindow);
    cleanup();
    removeTestBridge();
    under = null;
  });

  const drop = () =>
    emitTestEvent(FILES_DROPPED_EVENT, { paths: [{ path: '/home/elev/Noter.pdf', folder: false }], x: 40, y: 70 });

  it('gives it to the innermost target under the point; an outer one and the window never see it', () => {
    const log: string[] = [];
    const { getByTestId } = render(
      <Target testId="outer" takes log={log}>
        <Target testId="inner" takes log={log}>
          <span data-testid="text">Noter</span>
        </Target>
      </Target>,
    );
    under = getByTestId('text');
    drop();
    expect(log).toEqual(['inner took Noter.pdf@40,70']);
    expect(reachedWindow).toEqual([]);
  });

  it('passes one that the inner target declines on to the outer one', () => {
    const log: string[] = [];
    const { getByTestId } = render(
      <Target testId="outer" takes log={log}>
        <Target testId="inner" takes={false} log={log} />
      </Target>,
    );
    under = getByTestId('inner');
    drop();
    expect(log).toEqual(['inner declined Noter.pdf@40,70', 'outer took Noter.pdf@40,70']);
  });

  it('leaves one under no target untaken for the window, also when the point is off the page', () => {
    const log: string[] = [];
    const { getByTestId } = render(
      <div data-testid="elsewhere">
        <Target testId="list" takes log={log} />
      </div>,
    );
    under = getByTestId('elsewhere');
    drop();
    under = null;
    drop();
    expect(log).toEqual([]);
    expect(reachedWindow).toEqual([{ taken: false }, { taken: false }]);
  });

  it('stops listening on a target that is gone', () => {
    const log: string[] = [];
    const { getByTestId, unmount } = render(<Target testId="list" takes log={log} />);
    const node = getByTestId('list');
    unmount();
    document.body.append(node);
    under = node;
    drop();
    node.remove();
    expect(log).toEqual([]);
  });
});
