// The glossary's discovery worker: reads the notes for terms off the page's
// thread, keeping what each note yielded between runs.

import { discoveryResponder, type DiscoveryRequest } from './discoveryProtocol';

const respond = discoveryResponder();

self.onmessage = (event: MessageEvent<DiscoveryRequest>) => {
  self.postMessage(respond(event.data));
};
