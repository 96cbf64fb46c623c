// The root: opens the database before anything else is shown, then mounts the
// shared providers and the route table. A failed opening mounts nothing but
// the failure screen, so no page can touch the database.

import { lazy, useEffect, useState, type ReactNode } from 'react';
import { createHashRouter, Navigate, RouterProvider, type RouteObject } from 'react-router-dom';
import { AttachmentViewer } from './attachments/AttachmentViewer';
import { AttachmentIndexer } from './attachments/extract/AttachmentIndexer';
import { asError } from './data/failures';
import { getDriver } from './data/driver';
import HomePage from './pages/HomePage';
import { ActiveContextProvider } from './shell/ActiveContext';
import { BrandMark } from './shell/kit/brand';
import { DialogProvider } from './shell/kit/dialogs';
import { ToastProvider } from './shell/kit/toast';
import { Layout } from './shell/Layout';
import { StartupFailure } from './shell/StartupFailure';

const EducationsPage = lazy(() => import('./pages/EducationsPage'));
const SubjectsPage = lazy(() => import('./pages/SubjectsPage'));
const SubjectWorkspacePage = lazy(() => import('./pages/SubjectWorkspacePage'));
const NoteEditorPage = lazy(() => import('./pages/NoteEditorPage'));
const AssignmentsPage = lazy(() => import('./pages/assignments/AssignmentsPage'));
const NewAssignmentPage = lazy(() => import('./pages/assignments/NewAssignmentPage'));
const AssignmentPage = lazy(() => import('./pages/assignments/AssignmentPage'));

// The home page is part of the entry module; every other page is a lazy
// component, loaded on its first visit, whose module name is its chunk name.
export const pageRoutes: RouteObject[] = [
  { index: true, element: <HomePage /> },
  { path: 'notes', element: <Navigate to="/subjects" replace /> },
  { path: 'notes/:id', element: <NoteEditorPage /> },
  { path: 'assignments', element: <AssignmentsPage /> },
  { path: 'assignments/new', element: <NewAssignmentPage /> },
  { path: 'assignments/:id', element: <AssignmentPage /> },
  { path: 'subjects', element: <SubjectsPage /> },
  { path: 'subjects/:id', element: <SubjectWorkspacePage /> },
  { path: 'educations', element: <EducationsPage /> },
  { path: '*', element: <HomePage /> },
];

const router = createHashRouter([
  {
    path: '/',
    element: (
      <Layout
        background={<AttachmentIndexer />}
        fileViewer={(attachment, onClose) => <AttachmentViewer attachment={attachment} onClose={onClose} />}
      />
    ),
    children: pageRoutes,
  },
]);

type StartState = { state: 'loading' } | { state: 'ready' } | { state: 'failed'; error: Error };

function Providers({ children }: { children: ReactNode }) {
  return (
    <ToastProvider>
      <DialogProvider>
        <ActiveContextProvider>{children}</ActiveContextProvider>
      </DialogProvider>
    </ToastProvider>
  );
}

export function App() {
  const [start, setStart] = useState<StartState>({ state: 'loading' });

  useEffect(() => {
    let current = true;
    getDriver().then(
      () => current && setStart({ state: 'ready' }),
      (error: unknown) => {
        console.error(error);
        if (current) setStart({ state: 'failed', error: asError(error) });
      },
    );
    return () => {
      current = false;
    };
  }, []);

  if (start.state === 'failed') return <StartupFailure error={start.error} />;
  if (start.state === 'loading') {
    return (
      <div className="app-loading">
        <BrandMark size={56} className="animate-pulse" />
      </div>
    );
  }
  return (
    <Providers>
      <RouterProvider router={router} />
    </Providers>
  );
}
