// @vitest-environment jsdom
// Popup menu: placement against the window edges, arrow keys skipping
// disabled items and wrapping, Escape giving focus back, focus leaving it,
// choosing an item.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Menu, placeMenu } from './Menu';

afterEach(cleanup);

const WINDOW = { width: 1000, height: 700 };
const MENU = { width: 220, height: 160 };

describe('placeMenu', () => {
  it.each([
    ['below, right edges aligned', { top: 100, bottom: 130, left: 400, right: 500 }, true, { left: 280, top: 136 }],
    ['below, left edges aligned', { top: 100, bottom: 130, left: 400, right: 500 }, false, { left: 400, top: 136 }],
    ['near the right edge', { top: 100, bottom: 130, left: 950, right: 990 }, false, { left: 772, top: 136 }],
    ['near the left edge', { top: 100, bottom: 130, left: 0, right: 40 }, true, { left: 8, top: 136 }],
    ['near the bottom opens above', { top: 600, bottom: 630, left: 400, right: 500 }, false, { left: 400, top: 434 }],
  ])('%s', (_name, anchor, alignEnd, expected) => {
    expect(placeMenu(anchor, MENU, WINDOW, alignEnd)).toEqual(expected);
  });
});

describe('Menu keys', () => {
  function openMenu(onSelect = vi.fn()) {
    render(
      <>
        <button>Udenfor</button>
        <Menu
          items={[
            { label: 'Første', onSelect },
            { label: 'Slået fra', onSelect, disabled: true },
            'divider',
            { label: 'Sidste', onSelect, danger: true },
          ]}
          trigger={(props) => <button {...props}>Mere</button>}
        />
      </>,
    );
    fireEvent.click(screen.getByText('Mere'));
    return onSelect;
  }

  const focusedLabel = () => document.activeElement?.textContent;

  it('focuses the first item and wraps over enabled items in both directions', () => {
    openMenu();
    expect(focusedLabel()).toBe('Første');
    fireEvent.keyDown(window, { key: 'ArrowUp' });
    expect(focusedLabel()).toBe('Sidste');
    fireEvent.keyDown(window, { key: 'ArrowDown' });
    expect(focusedLabel()).toBe('Første');
    fireEvent.keyDown(window, { key: 'ArrowDown' });
    expect(focusedLabel()).toBe('Sidste');
  });

  it('closes on Escape and gives the focus back to the trigger', () => {
    openMenu();
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
    expect(focusedLabel()).toBe('Mere');
  });

  it('stays open while the focus moves within it or to its trigger, and closes when it goes elsewhere', () => {
    openMenu();
    act(() => screen.getByText('Sidste').focus());
    act(() => screen.getByText('Mere').focus());
    expect(screen.queryByRole('menu')).not.toBeNull();
    act(() => screen.getByText('Udenfor').focus());
    expect(screen.queryByRole('menu')).toBeNull();
    expect(focusedLabel()).toBe('Udenfor');
  });

  it('closes before running the chosen item', () => {
    const onSelect = vi.fn(() => expect(screen.queryByRole('menu')).toBeNull());
    openMenu(onSelect);
    fireEvent.click(screen.getByText('Sidste'));
    expect(onSelect).toHaveBeenCalledTimes(1);
  });
});
