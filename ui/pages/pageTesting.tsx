// For page tests only (never imported by the app): a page rendered inside the
// providers the app wraps it in, under a memory router with a fallback route,
// beside an output that shows where the router is.

import { cleanup, render, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach } from 'vitest';
import { ActiveContextProvider } from '../shell/ActiveContext';
import { DialogProvider } from '../shell/kit/dialogs';
import { ToastProvider } from '../shell/kit/toast';

/** Unmounts each test's page once the live reloads it started have finished on that test's database. */
export function cleanUpPagesAfterEach(): void {
  afterEach(async () => {
    await new Promise((resolve) => setTimeout(resolve, 60));
    cleanup();
  });
}

function Address() {
  const location = useLocation();
  return <output aria-label="Adresse">{location.pathname + location.search}</output>;
}

/** Where the router is, path and query. */
export const address = () => screen.getByLabelText('Adresse').textContent;

interface PageOptions {
  /** The router's history; the last entry is where the page opens. */
  entries: string[];
  /** Wraps the page in the active education and year, as the app does. */
  activeContext?: boolean;
}

/** Renders `routes` (Route elements) at the last of `entries`; any other path shows "Andet sted". */
export function renderRoutes(routes: ReactNode, { entries, activeContext = false }: PageOptions): void {
  const router = (
    <MemoryRouter initialEntries={entries} initialIndex={entries.length - 1}>
      <Routes>
        {routes}
        <Route path="*" element={<p>Andet sted</p>} />
      </Routes>
      <Address />
    </MemoryRouter>
  );
  render(
    <ToastProvider>
      <DialogProvider>{activeContext ? <ActiveContextProvider>{router}</ActiveContextProvider> : router}</DialogProvider>
    </ToastProvider>,
  );
}
