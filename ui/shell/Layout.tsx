// The frame every page is drawn in: sidebar, banners, top bar and the page
// area, which alone scrolls. It owns the window-wide shortcuts.

import { Suspense, useState, type ReactNode } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router-dom';
import { ContextSwitcher } from './ContextSwitcher';
import { inDesktopShell } from './ipc/ipc';
import { CreateDialogsProvider } from './kit/createDialogs';
import { ErrorBoundary } from './kit/ErrorBoundary';
import { PageSpinner } from './kit/page';
import { SearchPalette, type FileViewer } from './SearchPalette';
import { useGlobalShortcuts } from './shortcuts';
import { Sidebar } from './Sidebar';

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
}

function Frame({ background, fileViewer, banner }: FrameProps) {
  const [searchOpen, setSearchOpen] = useState(false);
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
      <SearchPalette open={searchOpen} onClose={() => setSearchOpen(false)} fileViewer={fileViewer} />
    </div>
  );
}

export function Layout({ background, fileViewer, banner }: FrameProps) {
  return (
    <CreateDialogsProvider>
      <Frame background={background} fileViewer={fileViewer} banner={banner} />
    </CreateDialogsProvider>
  );
}
