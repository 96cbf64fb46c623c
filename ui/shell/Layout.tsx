// The frame every page is drawn in: sidebar, banners, top bar and the page
// area, which alone scrolls. It owns the window-wide shortcuts.

import { Suspense, useState } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router-dom';
import { ContextSwitcher } from './ContextSwitcher';
import { inDesktopShell } from './ipc/ipc';
import { CreateDialogsProvider } from './kit/createDialogs';
import { ErrorBoundary } from './kit/ErrorBoundary';
import { PageSpinner } from './kit/page';
import { SearchPalette } from './SearchPalette';
import { useGlobalShortcuts } from './shortcuts';
import { Sidebar } from './Sidebar';

function PreviewBanner() {
  return (
    <div className="preview-banner" role="note">
      Browser-forhåndsvisning — data gemmes i browseren. Desktop-appen gemmer i en rigtig SQLite-fil.
    </div>
  );
}

function Frame() {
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
        <header className="topbar">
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
      <SearchPalette open={searchOpen} onClose={() => setSearchOpen(false)} />
    </div>
  );
}

export function Layout() {
  return (
    <CreateDialogsProvider>
      <Frame />
    </CreateDialogsProvider>
  );
}
