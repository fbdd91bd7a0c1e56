#include "webview2/chromium/PageSound.h"

#include <vector>

using nlohmann::json;

namespace {

// Called with the view's state in each document, before the page's own scripts and again
// whenever the state changes; the first call sets the document up. Media elements are
// muted as the view is (an element the page unmutes while the view is muted is muted again)
// and unmuted only when it was the view that muted them. Whatever a page connects to a
// realtime context's destination goes through one gain per context that the view sets to
// 0 or 1, so the page's graph, its timing and its own analysers go on as they would.
// monitor(context) gives an analyser fed from what reaches that context's output.
constexpr const char* SOUND_SCRIPT = R"(((muted) => {
  const name = '%NAME%';
  if (window[name]) { window[name].mute(muted); return; }
  let viewMuted = muted;
  const level = () => (viewMuted ? 0 : 1);
  const elements = [], seen = new WeakSet(), mutedByView = new WeakSet();
  const follow = (element) => {
    if (!(element instanceof HTMLMediaElement)) return;
    if (!seen.has(element)) { seen.add(element); elements.push(new WeakRef(element)); }
    if (viewMuted) {
      if (!element.muted) { mutedByView.add(element); element.muted = true; }
    } else if (mutedByView.has(element)) {
      mutedByView.delete(element); element.muted = false;
    }
  };
  const Gain = GainNode, Analyser = AnalyserNode, Destination = AudioDestinationNode, Realtime = AudioContext;
  const connect = AudioNode.prototype.connect, disconnect = AudioNode.prototype.disconnect;
  const play = HTMLMediaElement.prototype.play;
  const outputs = [], outputOf = new WeakMap();
  const heard = (node) => node instanceof Destination && node.context instanceof Realtime;
  const output = (destination) => {
    let gain = outputOf.get(destination);
    if (!gain) {
      gain = new Gain(destination.context, {gain: level()});
      connect.call(gain, destination);
      outputOf.set(destination, gain);
      outputs.push(new WeakRef(gain));
    }
    return gain;
  };
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!heard(target)) return connect.call(this, target, ...rest);
    connect.call(this, output(target), ...rest);
    return target;
  };
  AudioNode.prototype.disconnect = function (...args) {
    if (args.length > 0 && heard(args[0])) args[0] = output(args[0]);
    return disconnect.apply(this, args);
  };
  HTMLMediaElement.prototype.play = function (...args) { follow(this); return play.apply(this, args); };
  const alive = (refs) => {
    const kept = refs.filter((ref) => ref.deref());
    refs.splice(0, refs.length, ...kept);
    return kept;
  };
  const mute = (state) => {
    viewMuted = state;
    alive(elements).forEach((ref) => follow(ref.deref()));
    document.querySelectorAll('audio, video').forEach(follow);
    alive(outputs).forEach((ref) => { ref.deref().gain.value = level(); });
  };
  const monitor = (context) => {
    const analyser = new Analyser(context);
    connect.call(output(context.destination), analyser);
    return analyser;
  };
  Object.defineProperty(window, name, {value: Object.freeze({mute, monitor})});
  for (const type of ['play', 'loadstart', 'volumechange'])
    document.addEventListener(type, (event) => follow(event.target), true);
  mute(muted);
}))";

std::string soundScript(bool muted)
{
    std::string script = SOUND_SCRIPT;
    const std::string mark = "%NAME%";
    script.replace(script.find(mark), mark.size(), SOUND_OBJECT);
    return script + "(" + (muted ? "true" : "false") + ");";
}

} // namespace

bool PageSound::follow(const std::string& sessionId)
{
    bool state;
    {
        std::lock_guard<std::mutex> lock(mutex);
        scripts.emplace(sessionId, std::string());
        state = muted;
    }
    return apply(sessionId, state);
}

void PageSound::setMuted(bool state)
{
    std::vector<std::string> sessions;
    {
        std::lock_guard<std::mutex> lock(mutex);
        muted = state;
        for (const auto& followed : scripts)
            sessions.push_back(followed.first);
    }
    for (const std::string& sessionId : sessions)
        apply(sessionId, state);
}

void PageSound::forget(const std::string& sessionId)
{
    std::lock_guard<std::mutex> lock(mutex);
    scripts.erase(sessionId);
}

bool PageSound::apply(const std::string& sessionId, bool state)
{
    // Runs at once in every document of the session as well. The new script goes in before
    // the old one goes out, so that no document starts without one.
    const DevToolsReply added = command("Page.addScriptToEvaluateOnNewDocument",
                                        {{"source", soundScript(state)}, {"runImmediately", true}}, sessionId);
    if (!added.ok)
        return false;
    const auto identifier = added.result.find("identifier");
    std::string old;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto followed = scripts.find(sessionId);
        if (followed == scripts.end() || identifier == added.result.end() || !identifier->is_string())
            return true;
        old = std::exchange(followed->second, identifier->get<std::string>());
    }
    if (!old.empty())
        command("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", old}}, sessionId);
    return true;
}
