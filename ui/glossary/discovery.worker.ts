// The glossary's discovery worker: reads the notes for terms off the page's
// thread, keeping what each note yielded between runs.

import { discoveryResponder, type DiscoveryNotes, type DiscoveryRequest } from './discoveryProtocol';

const responder = discoveryResponder();

self.onmessage = (event: MessageEvent<DiscoveryNotes | DiscoveryRequest>) => {
  const message = event.data;
  if ('notes' in message) responder.take(message);
  else self.postMessage(responder.answer(message));
};
