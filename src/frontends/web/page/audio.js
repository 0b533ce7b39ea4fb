// The game's sound on Web Audio: clips fetched and decoded on first use, effects overlapping,
// one clip per source (music looping at its volume). Browsers start audio only after a tap:
// unlock() is called from the first one. While the page is hidden everything holds still.
export class Sound {
  constructor(base) {
    this.base = base;
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    this.ctx = Context ? new Context() : null;
    this.clips = new Map();    // name → Promise<AudioBuffer|null>
    this.sources = new Map();  // source id → { node, gain, ended }
    this.paused = false;
    this.warned = new Set();
  }

  unlock() {
    if (this.ctx && !this.paused && this.ctx.state === 'suspended') this.ctx.resume().catch(() => {});
  }

  setPaused(paused) {
    this.paused = paused;
    if (!this.ctx) return;
    (paused ? this.ctx.suspend() : this.ctx.resume()).catch(() => {});
  }

  clip(name) {
    let p = this.clips.get(name);
    if (!p) {
      p = fetch(this.base + encodeURIComponent(name) + '.wav')
        .then((r) => { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
        .then((bytes) => this.ctx.decodeAudioData(bytes))
        .catch((e) => {
          if (!this.warned.has(name)) console.warn('vorn: the sound "' + name + '" cannot be played: ' + e.message);
          this.warned.add(name);
          return null;
        });
      this.clips.set(name, p);
    }
    return p;
  }

  play(buffer, volume, loop) {
    const node = this.ctx.createBufferSource();
    node.buffer = buffer;
    node.loop = loop;
    const gain = this.ctx.createGain();
    gain.gain.value = volume;
    node.connect(gain).connect(this.ctx.destination);
    node.start();
    return { node, gain };
  }

  playOnce(name, volume) {
    if (!this.ctx) return;
    const asked = this.ctx.currentTime;
    this.clip(name).then((buffer) => {
      // An effect that arrives much later than asked for would sound out of place.
      if (buffer && this.ctx.currentTime - asked < 0.5) this.play(buffer, volume, false);
    });
  }

  start(source, name, volume, loop) {
    if (!this.ctx) return;
    this.stop(source);
    const entry = { node: null, gain: null, ended: false, volume };
    this.sources.set(source, entry);
    this.clip(name).then((buffer) => {
      if (this.sources.get(source) !== entry) return;  // stopped or replaced meanwhile
      if (!buffer) { entry.ended = true; return; }
      Object.assign(entry, this.play(buffer, entry.volume, loop));
      entry.node.onended = () => { entry.ended = true; };
    });
  }

  stop(source) {
    const entry = this.sources.get(source);
    if (!entry) return;
    this.sources.delete(source);
    if (entry.node) { entry.node.onended = null; entry.node.stop(); entry.node.disconnect(); }
  }

  setVolume(source, volume) {
    const entry = this.sources.get(source);
    if (!entry) return;
    entry.volume = volume;
    if (entry.gain) entry.gain.gain.value = volume;
  }

  isPlaying(source) {
    const entry = this.sources.get(source);
    return !!entry && !entry.ended;
  }
}
