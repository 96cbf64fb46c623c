// The frame every page is drawn in: sidebar, banners, top bar and the page
// area, which alone scrolls. It owns the window-wide shortcuts.

import { lazy, Suspense, useEffect, useState, type ReactNode } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router-dom';
import { ContextSwitcher } from './ContextSwitcher';
import { inDesktopShell } from './ipc/ipc';
import { CreateDialogsProvider } from './kit/createDialogs';
import { ErrorBoundary } from './kit/ErrorBoundary';
import { PageSpinner } from './kit/page';
import { afterNextPaint } from './paintMark';
import type { FileViewer } from './SearchPalette';
import { useGlobalShortcuts } from './shortcuts';
import { Sidebar } from './Sidebar';

// The palette and its search engine are loaded once the first screen has
// been painted, or at once by an earlier Ctrl+K; once there, it stays
// mounted, as it also shows the file chosen in it.
const SearchPalette = lazy(() => import('./SearchPalette').then(({ SearchPalette }) => ({ default: SearchPalette })));

function PreviewBanner() {
  return (
    <div className="preview-banner" role="note">
      Browser-forhåndsvisning — data gemmes i browseren. Desktop-appen gemmer i en rigtig SQLite-fil.
    </div>
  );
}

interface FrameProps {
  /**
   * Work that runs while the frame is mounted, drawn as a quiet mark in the
   * top bar (the attachment indexer). The entry passes it in: it lives in a
   * feature module, above the shell.
   */
  background?: ReactNode;
  /** How a file chosen in the search palette is shown above its page (the attachment viewer). */
  fileViewer?: FileViewer;
  /** A strip across the top of the page column (the update banner), from a feature module. */
  banner?: ReactNode;
  /** A layer that may cover the whole frame (the first-start guide), from a feature module. */
  overlay?: ReactNode;
}

function Frame({ background, fileViewer, banner, overlay }: FrameProps) {
  const [searchOpen, setSearchOpen] = useState(false);
  const [paletteWanted, setPaletteWanted] = useState(false);
  useEffect(() => afterNextPaint(() => setPaletteWanted(true)), []);
  const navigate = useNavigate();
  const { pathname } = useLocation();
  useGlobalShortcuts({
    toggleSearch: () => setSearchOpen((was) => !was),
    newAssignment: () => navigate('/assignments/new'),
  });

  return (
    <div className="layout" data-search-open={searchOpen || undefined}>
      <Sidebar onSearch={() => setSearchOpen(true)} />
      <div className="layout-column">
        {!inDesktopShell() && <PreviewBanner />}
        {banner}
        <header className="topbar">
          {background}
          <ContextSwitcher />
        </header>
        <main className="page-area">
          <ErrorBoundary resetKey={pathname}>
            <Suspense fallback={<PageSpinner />}>
              <Outlet />
            </Suspense>
          </ErrorBoundary>
        </main>
      </div>
      {(paletteWanted || searchOpen) && (
        <Suspense fallback={null}>
          <SearchPalette open={searchOpen} onClose={() => setSearchOpen(false)} fileViewer={fileViewer} />
        </Suspense>
      )}
      {overlay}
    </div>
  );
}

export function Layout({ background, fileViewer, banner, overlay }: FrameProps) {
  return (
    <CreateDialogsProvider>
      <Frame background={background} fileViewer={fileViewer} banner={banner} overlay={overlay} />
    </CreateDialogsProvider>
  );
}
