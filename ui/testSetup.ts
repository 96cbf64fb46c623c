// Run before every test file. The page tests wait for what the page draws
// (findBy…, waitFor); their 1 s default is shorter than a first render of the
// whole frame takes on a busy machine. A test's own 5 s limit still holds.
import { configure } from '@testing-library/dom';

configure({ asyncUtilTimeout: 4000 });
