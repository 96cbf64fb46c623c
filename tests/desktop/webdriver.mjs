// A small W3C WebDriver client over plain HTTP: the handful of calls the
// desktop tests need, nothing more.

export class WebDriverError extends Error {
  constructor(status, value) {
    super(`${value?.error ?? status}: ${value?.message ?? ''}`);
    this.name = 'WebDriverError';
    this.error = value?.error;
  }
}

export class WebDriverClient {
  constructor(baseUrl) {
    this.baseUrl = baseUrl.replace(/\/$/, '');
  }

  async request(method, path, body) {
    const response = await fetch(this.baseUrl + path, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    const json = text ? JSON.parse(text) : {};
    if (!response.ok) throw new WebDriverError(response.status, json.value);
    return json.value;
  }

  async newSession(capabilities) {
    const value = await this.request('POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new Session(this, value.sessionId);
  }

  async status() {
    return this.request('GET', '/status');
  }
}

export class Session {
  constructor(client, id) {
    this.client = client;
    this.id = id;
  }

  call(method, path, body) {
    return this.client.request(method, `/session/${this.id}${path}`, body);
  }

  title() {
    return this.call('GET', '/title');
  }

  url() {
    return this.call('GET', '/url');
  }

  navigate(url) {
    return this.call('POST', '/url', { url });
  }

  windowRect() {
    return this.call('GET', '/window/rect');
  }

  /** Runs `script` as a function body; `arguments` holds args. */
  execute(script, ...args) {
    return this.call('POST', '/execute/sync', { script, args });
  }

  /** As execute; the last entry of `arguments` is the callback that ends it. */
  executeAsync(script, ...args) {
    return this.call('POST', '/execute/async', { script, args });
  }

  async findElement(css) {
    const value = await this.call('POST', '/element', { using: 'css selector', value: css });
    return Object.values(value)[0];
  }

  click(elementId) {
    return this.call('POST', `/element/${elementId}/click`, {});
  }

  sendKeys(elementId, text) {
    return this.call('POST', `/element/${elementId}/value`, { text });
  }

  setTimeouts(timeouts) {
    return this.call('POST', '/timeouts', timeouts);
  }

  delete() {
    return this.call('DELETE', '');
  }
}
