#include "tests/webview2/chromium/ChromiumViewTest.h"
#include "tests/webview2/chromium/FrameProbe.h"
#include "webview2/chromium/PageSound.h"

#include <gtest/gtest.h>

using namespace chromiumtest;

namespace {

// Where the sound is made: in the top document, or in a frame from the same site or from
// another site (127.0.0.1 and localhost are different sites), in the page's process or, in a
// browser that gives each site a process of its own as the vendor's runtime does, in a
// frame that is a target of its own.
struct SoundPlace {
    const char* name;
    // The frame's host; null for the top document.
    const char* frameHost;
    bool processOfItsOwn;
};

const SoundPlace PLACES[] = {
    {"TopDocument", nullptr, false},
    {"SameSiteFrame", "127.0.0.1", false},
    {"OtherSiteFrame", "localhost", false},
    {"OtherSiteFrameOfItsOwn", "localhost", true},
};
// The places that are frames (elements of the top document: ChromiumProviderTest).
const SoundPlace* const FRAMES = PLACES + 1;

constexpr const char* LOOPBACK = "127.0.0.1";

class ChromiumSoundTest : public ChromiumProviderTest, public ::testing::WithParamInterface<SoundPlace> {
protected:
    ChromiumSoundTest()
    {
        if (GetParam().processOfItsOwn)
            browserArguments += L" --site-per-process";
    }

    // Loads the page (the n-th load of the test), in a frame when the place is one; the
    // address of the document that makes the sound.
    std::string load(const std::string& path, size_t n)
    {
        const SoundPlace& place = GetParam();
        const std::wstring page =
            pageAddress(place.frameHost ? "/frame-of/" + std::string(place.frameHost) + path : path);
        EXPECT_EQ(S_OK, view.webView->Navigate(page.c_str()));
        EXPECT_TRUE(completions(n));
        if (!place.frameHost)
            return webview2test::narrow(page.c_str());
        // The page server's own address with the frame's host.
        std::string frame = webview2test::narrow(pageAddress(path).c_str());
        frame.replace(frame.find(LOOPBACK), std::string(LOOPBACK).size(), place.frameHost);
        return frame;
    }

    // The sound the page at the path makes, read inside its document by `state`: `heard`
    // at first, `silent` once the view is muted (also in a new document), `heard` again
    // once it is unmuted.
    void followsTheViewsMute(const std::string& path, const std::string& state, const std::string& heard,
                             const std::string& silent)
    {
        const std::string frame = load(path, 1);
        EXPECT_EQ(GetParam().processOfItsOwn, frameIsTarget(frame));
        EXPECT_EQ(heard, frameUntil(frame, state, heard));
        ASSERT_EQ(S_OK, view.webView->put_IsMuted(TRUE));
        EXPECT_EQ(silent, frameUntil(frame, state, silent));
        ASSERT_EQ(frame, load(path, 2));
        EXPECT_EQ(silent, frameUntil(frame, state, silent));
        ASSERT_EQ(S_OK, view.webView->put_IsMuted(FALSE));
        EXPECT_EQ(heard, frameUntil(frame, state, heard));
    }
};

std::string placeName(const ::testing::TestParamInfo<SoundPlace>& info)
{
    return info.param.name;
}

// Each element of /media: playing or paused, muted or not.
constexpr const wchar_t* MEDIA_STATE =
    L"['quiet', 'loud'].map(id => { const a = document.getElementById(id); "
    L"return (a.paused ? 'paused' : 'playing') + (a.muted ? ' muted' : ''); }).join()";
const std::string FRAME_MEDIA_STATE = webview2test::narrow(MEDIA_STATE);

} // namespace

// The frame's elements follow the view's mute, in documents there already and in new ones.
TEST_P(ChromiumSoundTest, MediaOfEveryFrameFollowsTheViewsMute)
{
    // The element the page muted itself stays muted.
    followsTheViewsMute("/media", FRAME_MEDIA_STATE, "\"playing muted,playing\"", "\"playing muted,playing muted\"");
}

INSTANTIATE_TEST_SUITE_P(Frames, ChromiumSoundTest, ::testing::ValuesIn(FRAMES, std::end(PLACES)), placeName);

namespace {

class ChromiumWebAudioTest : public ChromiumSoundTest {};

// The page's tone at its own analyser, then what reaches the output of the page's context
// and of a context made now, each "loud", "silent" or "faint", and the page's context's
// state; measured once the audio clock has run on for half a second.
const std::string WEB_AUDIO_STATE = std::string(R"((() => new Promise((done) => {
  const sound = window.)") + SOUND_OBJECT + R"(;
  const context = synth.context, own = context.createAnalyser();
  const fresh = new AudioContext(), tone = fresh.createOscillator();
  const finish = (state) => {
    synth.tone.disconnect(own);
    fresh.close();
    done(state);
  };
  try {
    tone.connect(fresh.destination);
    tone.start();
    synth.tone.connect(own);
    const analysers = [own, sound.monitor(context), sound.monitor(fresh)];
    const start = context.currentTime;
    const level = (analyser) => {
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      const peak = Math.max(...samples.map(Math.abs));
      return peak > 0.5 ? 'loud' : peak === 0 ? 'silent' : 'faint';
    };
    const measure = () => {
      if (context.currentTime - start < 0.5 || fresh.currentTime < 0.5) return setTimeout(measure, 20);
      finish([...analysers.map(level), context.state].join());
    };
    measure();
  } catch (error) {
    finish(String(error));
  }
}))())";

} // namespace

// Whatever the page sends to its contexts' output is silent while the view is muted, in
// documents there already and in new ones, while the page's graph and clock go on.
TEST_P(ChromiumWebAudioTest, WebAudioOfEveryFrameFollowsTheViewsMute)
{
    followsTheViewsMute("/synth", WEB_AUDIO_STATE, "\"loud,loud,loud,running\"", "\"loud,silent,silent,running\"");
}

INSTANTIATE_TEST_SUITE_P(Places, ChromiumWebAudioTest, ::testing::ValuesIn(PLACES), placeName);

namespace {

// What the page does to its elements while the view is muted, and how the test reads the
// element's mute state afterwards.
struct ElementCase {
    const char* name;
    const wchar_t* action;
    const wchar_t* mutedState;
};

} // namespace

TEST_F(ChromiumProviderTest, AMutedViewStaysSilentWhateverThePageDoesWithItsElements)
{
    const ElementCase cases[] = {
        {"an element made and played by the page's script, outside the document",
         L"window.extra = new Audio('/tone.wav'); extra.loop = true; extra.play(); 0", L"extra.muted"},
        {"the page unmuting its element", L"document.getElementById('loud').muted = false; 0",
         L"document.getElementById('loud').muted"},
    };
    size_t loads = 0;
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(S_OK, view.webView->put_IsMuted(FALSE));
        ASSERT_EQ(S_OK, view.webView->Navigate(pageAddress("/media").c_str()));
        ASSERT_TRUE(completions(++loads));
        ASSERT_EQ(S_OK, view.webView->put_IsMuted(TRUE));
        EXPECT_EQ("\"playing muted,playing muted\"",
                  scriptUntil(view.webView.Get(), MEDIA_STATE, "\"playing muted,playing muted\""));
        runScript(view.webView.Get(), c.action);
        EXPECT_EQ("true", scriptUntil(view.webView.Get(), c.mutedState, "true"));
        ASSERT_EQ(S_OK, view.webView->put_IsMuted(FALSE));
        EXPECT_EQ("false", scriptUntil(view.webView.Get(), c.mutedState, "false"));
    }
}
