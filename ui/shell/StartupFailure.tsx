// What the window shows when the database cannot be opened. Nothing else is
// mounted then, so nothing can touch the data.

import { DatabaseTooNewError } from '../data/migrations';
import { BrandMark } from './kit/brand';

export function StartupFailure({ error }: { error: Error }) {
  const tooNew = error instanceof DatabaseTooNewError;
  return (
    <div className="startup-failure" role="alert">
      <BrandMark size={56} />
      <h1 className="startup-failure-title">
        {tooNew ? 'Dine data er fra en nyere version' : 'Dine data kunne ikke åbnes'}
      </h1>
      <code className="page-crash-message">{error.message}</code>
    </div>
  );
}
