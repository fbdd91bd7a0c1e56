// Local pages on the real browser: a presentation from a package the registry names, and a
// media files show from the ".dat" beside the program, each page in its package's data
// folder. Each page changes its colour only once its parts have loaded (and its deck
// advances, its video plays); the tests read that off the show's content window, which
// another test's window could cover, so they run alone.
#include "tests/qvedge/app/ChromiumShow.h"
#include "tests/qvedge/support/RegisteredPackage.h"
#include "tests/qvedge/support/WindowCapture.h"
#include "tests/webview2/chromium/LocalPages.h"

#include <gtest/gtest.h>

#include <memory>

using namespace chromiumtest;

namespace {

std::string localShowDocument(int mode)
{
    // A local page is not rotated, but a configuration without addresses is not read.
    return "<configuration>\r\n<mode value=\"" + std::to_string(mode) +
           "\"/>\r\n<exitCondition><condition value=\"keyboard_button\"/></exitCondition>\r\n"
           "<urlList><url adr=\"https://example.com/\"/></urlList>\r\n<timeOut value=\"60000\"/>\r\n"
           "</configuration>\r\n";
}

// Two slides in turn, each in a colour of the stylesheet, shown by the script.
constexpr unsigned FIRST_SLIDE = 0xd02020;
constexpr unsigned SECOND_SLIDE = 0x2040d0;
constexpr const char* DECK_PAGE = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                  "<link rel=\"stylesheet\" href=\"deck.css\"><script src=\"deck.js\"></script>"
                                  "</head><body><div class=\"slide\"></div><div class=\"slide\"></div></body></html>";
constexpr const char* DECK_STYLE = "html, body { margin: 0; height: 100% } .slide { position: fixed; inset: 0; "
                                   "display: none } .slide.shown { display: block } "
                                   ".slide:nth-child(1) { background: #d02020 } .slide:nth-child(2) { background: "
                                   "#2040d0 }";
constexpr const char* DECK_SCRIPT = "addEventListener('load', () => {"
                                    "  const slides = document.querySelectorAll('.slide');"
                                    "  let shown = 0;"
                                    "  slides[0].classList.add('shown');"
                                    "  setInterval(() => {"
                                    "    slides[shown].classList.remove('shown');"
                                    "    shown = (shown + 1) % slides.length;"
                                    "    slides[shown].classList.add('shown');"
                                    "  }, 1500);"
                                    "});";

// The video fills the left half, the picture the top of the right half; the page turns
// green once the picture is decoded and the video has played past its first second.
constexpr unsigned MEDIA_READY = 0x00c000;
constexpr const char* MEDIA_PAGE =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body style=\"margin: 0; background: #fff\">"
    "<video id=\"clip\" src=\"clip.webm\" autoplay muted loop style=\"position: fixed; left: 0; top: 0; "
    "width: 50%; height: 100%; object-fit: fill\"></video>"
    "<img id=\"picture\" src=\"picture.png\" style=\"position: fixed; left: 50%; top: 0; width: 50%; height: 50%\">"
    "<script>"
    "  const clip = document.getElementById('clip'), picture = document.getElementById('picture');"
    "  clip.addEventListener('timeupdate', () => {"
    "    if (picture.complete && picture.naturalWidth === 2 && !clip.paused && clip.currentTime > 1)"
    "      document.body.style.background = '#00c000';"
    "  });"
    "</script></body></html>";

// The colour of the show's content window at a point given in parts of its width and
// height, as the screen shows it; 0 without the window.
unsigned colourAt(const ChromiumShow& show, double x, double y)
{
    HWND content = show.contentWindow();
    if (!content)
        return 0;
    const WindowCapture capture = WindowCapture::onScreen(content);
    return capture.at(static_cast<int>(capture.width * x), static_cast<int>(capture.height * y));
}

// True once the show's content window has the colour at the point.
bool showsAt(const ChromiumShow& show, double x, double y, unsigned colour)
{
    return pumpUntil([&] { return closeTo(colourAt(show, x, y), colour); });
}

// The pixels of the area that differ clearly between the two captures.
int changedPixels(const WindowCapture& before, const WindowCapture& after, const RECT& area)
{
    int changed = 0;
    for (int y = area.top; y < area.bottom; y += 2)
        for (int x = area.left; x < area.right; x += 2)
            changed += !closeTo(before.at(x, y), after.at(x, y));
    return changed;
}

} // namespace

TEST(ChromiumLocalShowSerialTest, APresentationOfAPackageTheRegistryNamesShowsItsDeckAdvancing)
{
    // A folder name with a space and a letter of the ANSI code page, as an installer may choose.
    const std::string deck = ansi(L"Quorvel d\u00e9ck");
    ASSERT_EQ("Quorvel d\xE9" "ck", deck) << "the test expects the Western European code page";
    std::string package;
    std::unique_ptr<RegisteredPackage> registered;
    ChromiumShow show("chromium-deck.scr", [&](ProgramWorkspace& workspace, const std::string&) {
        const bool made = !workspace.subfolder(deck).empty() && !workspace.subfolder(deck + "\\data").empty() &&
                          !workspace.document(deck + "\\data\\index.html", DECK_PAGE).empty() &&
                          !workspace.document(deck + "\\data\\deck.css", DECK_STYLE).empty() &&
                          !workspace.document(deck + "\\data\\deck.js", DECK_SCRIPT).empty();
        package = made ? workspace.package(deck + "\\deck.qvx", localShowDocument(3)) : "";
        registered = std::make_unique<RegisteredPackage>("chromium-deck", package);
        return std::string("/s");
    });
    ASSERT_FALSE(package.empty());
    ASSERT_TRUE(registered->set);
    ASSERT_TRUE(show.run.program.started);
    ASSERT_TRUE(show.waitForContent());
    EXPECT_TRUE(showsAt(show, 0.5, 0.5, FIRST_SLIDE)) << std::hex << colourAt(show, 0.5, 0.5);
    EXPECT_TRUE(showsAt(show, 0.5, 0.5, SECOND_SLIDE)) << std::hex << colourAt(show, 0.5, 0.5);
    EXPECT_TRUE(showsAt(show, 0.5, 0.5, FIRST_SLIDE)) << std::hex << colourAt(show, 0.5, 0.5);
    ASSERT_TRUE(show.close());
    EXPECT_EQ(0u, show.run.program.exitCode());
}

TEST(ChromiumLocalShowSerialTest, AMediaFilesShowOfTheDatBesideTheProgramPlaysItsVideoBesideItsPicture)
{
    bool made = false;
    ChromiumShow show("chromium-media.scr", [&](ProgramWorkspace& workspace, const std::string&) {
        made = !workspace.subfolder("data").empty() && !workspace.document("data\\index.html", MEDIA_PAGE).empty() &&
               !workspace.document("data\\picture.png", picturePng()).empty() &&
               CopyFileA(windowsPath(QV_SAMPLE_CLIP).c_str(), workspace.path("data\\clip.webm").c_str(), FALSE) &&
               !workspace.package("chromium-media.dat", localShowDocument(4)).empty();
        return std::string("/s");
    });
    ASSERT_TRUE(made);
    ASSERT_TRUE(show.run.program.started);
    ASSERT_TRUE(show.waitForContent());
    EXPECT_TRUE(showsAt(show, 0.75, 0.75, MEDIA_READY)) << std::hex << colourAt(show, 0.75, 0.75);
    EXPECT_TRUE(showsAt(show, 0.75, 0.25, PICTURE_COLOUR)) << std::hex << colourAt(show, 0.75, 0.25);
    // The video goes on: its half shows another frame a moment later.
    HWND content = show.contentWindow();
    ASSERT_TRUE(content);
    const WindowCapture before = WindowCapture::onScreen(content);
    const RECT video = {0, 0, before.width / 2, before.height};
    EXPECT_TRUE(pumpUntil(
        [&] { return changedPixels(before, WindowCapture::onScreen(content), video) > 1000; }));
    ASSERT_TRUE(show.close());
    EXPECT_EQ(0u, show.run.program.exitCode());
}
