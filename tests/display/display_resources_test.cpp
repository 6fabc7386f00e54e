// The display's pictures and videos bound to keys, their links, the automatic paging and the
// keyboard help.

#include "common/database.h"
#include "common/paths.h"
#include "display/display_database.h"
#include "display/help_window.h"
#include "display/panel.h"
#include "display/resources.h"
#include "display_fixture.h"
#include "typed_ahead.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMediaPlayer>
#include <QTest>
#include <cctype>
#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

// A short uncompressed video (AVI, 24-bit frames) of `frames` frames at 10 a second; with
// `sound`, a track of 8-bit mono sound (8000 a second) beside the pictures, as a filmed clip has.
QByteArray smallVideo(int frames, bool sound = false)
{
    // A row takes 16 * 3 = 48 bytes, a multiple of four, so the bitmap rows need no padding. A
    // frame is 768 bytes and its sound 800, both even, so no RIFF chunk needs a pad byte either.
    // Another width or sound rate must keep both properties, or the writer has to add the padding.
    const int w = 16, h = 16, frameSize = w * h * 3;
    const int soundRate = 8000, soundPerFrame = soundRate / 10;
    QByteArray out;
    // The format is little-endian: the lowest byte goes first, so 40 is written as 28 00 00 00 in
    // hexadecimal, whatever the byte order of the machine.
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](quint16 v) {
        out.append(static_cast<char>(v & 0xff));
        out.append(static_cast<char>(v >> 8));
    };
    // Takes exactly four characters, so "AVI " and "DIB " carry their trailing space; a shorter
    // literal would be read past its end.
    auto tag = [&](const char* t) { out.append(t, 4); };
    // Overwrites four bytes already written and leaves the length alone. Sizes that depend on
    // later content are first written as 0, their position kept, and filled in here once the
    // content is complete.
    auto patch = [&](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    tag("RIFF");
    const qsizetype riffSize = out.size();
    u32(0);
    tag("AVI ");
    tag("LIST");
    const qsizetype hdrlSize = out.size();
    u32(0);
    tag("hdrl");
    tag("avih");
    // The main header is 14 values of four bytes, 56 in all. The first is the time of a frame in
    // microseconds, 100000 for 10 frames a second; the second the bytes a second, (768 + 800) * 10
    // = 15680. 0x10 announces the index written at the end, and the seventh is the number of
    // streams, which must agree with the stream lists that follow.
    u32(56);
    for (quint32 v : {100000u, quint32((frameSize + soundPerFrame) * 10), 0u, 0x10u, quint32(frames), 0u,
                      sound ? 2u : 1u, quint32(frameSize), quint32(w), quint32(h), 0u, 0u, 0u, 0u})
        u32(v);
    tag("LIST");
    const qsizetype strlSize = out.size();
    u32(0);
    tag("strl");
    tag("strh");
    // 16 bytes up to the two short zeros, eight values of four bytes and four of two bytes make
    // the 56 announced. Adding or dropping a field without changing this number shifts everything
    // a reader finds after it.
    u32(56);
    tag("vids");
    tag("DIB ");
    u32(0);
    u16(0);
    u16(0);
    // The rate is a fraction, the third value over the second: 10 / 1 frames a second. It has to
    // agree with the 100000 microseconds of the main header, and the length after it is counted in
    // frames.
    for (quint32 v : {0u, 1u, 10u, 0u, quint32(frames), quint32(frameSize), 0xffffffffu, 0u})
        u32(v);
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    tag("strf");
    // A bitmap header of 40 bytes: three values of four bytes, two of two bytes (one plane, 24
    // bits) and six more of four. A positive height means rows stored from the bottom up, which
    // makes no difference here because each frame is of one colour.
    u32(40);
    for (quint32 v : {40u, quint32(w), quint32(h)})
        u32(v);
    u16(1);
    u16(24);
    for (quint32 v : {0u, quint32(frameSize), 0u, 0u, 0u, 0u})
        u32(v);
    // The size counts what follows the size field itself, hence the 4 taken off. The same holds
    // for each list patched below.
    patch(strlSize, quint32(out.size() - strlSize - 4));
    if (sound) {
        tag("LIST");
        const qsizetype soundList = out.size();
        u32(0);
        tag("strl");
        tag("strh");
        u32(56);
        tag("auds");
        u32(0);
        u32(0);
        u16(0);
        u16(0);
        // Here the units are samples, not frames: 8000 / 1 a second, and a length of frames * 800,
        // so 5 frames give 4000 samples, the same half second as the pictures. The last value is
        // the size of a sample, one byte.
        for (quint32 v : {0u, 1u, quint32(soundRate), 0u, quint32(frames * soundPerFrame), quint32(soundPerFrame),
                          0xffffffffu, 1u})
            u32(v);
        for (int i = 0; i < 4; ++i)
            u16(0);
        tag("strf");
        // The 18 bytes are the sound format with its closing length of extra data, 0. With one
        // channel of 8 bits a sample is one byte, so the samples a second and the bytes a second
        // are both 8000.
        u32(18);
        u16(1); // plain samples
        u16(1); // one channel
        u32(soundRate);
        u32(soundRate);
        u16(1);
        u16(8);
        u16(0);
        patch(soundList, quint32(out.size() - soundList - 4));
    }
    // Patched only after the optional sound list, because that list lies inside this one and
    // counts towards its size.
    patch(hdrlSize, quint32(out.size() - hdrlSize - 4));
    tag("LIST");
    const qsizetype moviSize = out.size();
    u32(0);
    // The index gives positions from the "movi" tag, not from the start of the file, so this is
    // taken after the size field and before the tag. The first frame is then at 4.
    const qsizetype movi = out.size();
    tag("movi");
    // What the index needs to know of a chunk; the id points to a string literal, so nothing has
    // to be freed.
    struct Chunk {
        const char* id;
        quint32 at, size;
    };
    std::vector<Chunk> chunks;
    for (int f = 0; f < frames; ++f) {
        // Noted before the tag is written, since the position is that of the chunk's header. With
        // sound, the first frame is at 4, its sound at 4 + 8 + 768 = 780 and the second frame at
        // 780 + 8 + 800 = 1588.
        chunks.push_back({"00db", quint32(out.size() - movi), quint32(frameSize)});
        tag("00db");
        u32(frameSize);
        // The same byte for the three colours gives a grey that changes from frame to frame.
        // Beyond frame 6 the value wraps round: frame 7 gives 280, kept as 24.
        out.append(QByteArray(frameSize, static_cast<char>(f * 40)));
        if (sound) {
            chunks.push_back({"01wb", quint32(out.size() - movi), quint32(soundPerFrame)});
            tag("01wb");
            u32(soundPerFrame);
            // A square wave of 16 samples, 500 cycles a second, 32 above and below 0x80, the
            // silent level of unsigned 8-bit sound. As 800 is a multiple of 16, the wave runs on
            // from chunk to chunk without a break.
            for (int i = 0; i < soundPerFrame; ++i)
                out.append(static_cast<char>(i % 16 < 8 ? 0x60 : 0xa0)); // a low hum
        }
    }
    patch(moviSize, quint32(out.size() - moviSize - 4));
    tag("idx1");
    // Each entry is four fields of four bytes: id, flags, position and size. The 0x10 marks a key
    // frame, as every uncompressed picture can be shown without the one before.
    u32(quint32(16 * chunks.size()));
    for (const Chunk& c : chunks) {
        tag(c.id);
        u32(0x10);
        u32(c.at);
        u32(c.size);
    }
    // The outermost size comes last and leaves out the first 8 bytes of the file, the "RIFF" tag
    // and the size itself.
    patch(riffSize, quint32(out.size() - 8));
    return out;
}

class DisplayResourcesTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        createDisplayDatabase(Paths::inProgram(displayDatabaseName()));
    }
    // A file in the folder where the display's resources are kept (the program's "Image/").
    QString media(const char* name)
    {
        QDir(programFolder()).mkpath(QStringLiteral("Image"));
        return programFolder() + QStringLiteral("/Image/") + QString::fromLatin1(name);
    }
    // A picture file of that size among the resources.
    QString picture(const char* name, int w = 40, int h = 30)
    {
        const QString file = media(name);
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and does not compile in
        // a function that returns one.
        EXPECT_TRUE(image.save(file));
        return file;
    }
    // The content is plain text, not a film. It is enough where a test sends the player's events
    // by hand, and with a real player it serves as the file that fails to play.
    QString video(const char* name)
    {
        const QString file = media(name);
        EXPECT_TRUE(writeFile(file, QByteArray("not really a film")));
        return file;
    }
    // Adds one row to the table of resources, which can be done between two keys of the same test.
    // With no link given, `enllas` is a null string and is stored as NULL; `completa` is the
    // picture shown over the whole display.
    void resource(const QString& nom, const char* recurs, const QString& file, const char* tecla, const QString& enllas = {},
                  bool completa = false)
    {
        auto k = Database::open(Paths::inProgram(displayDatabaseName()));
        k->exec(QStringLiteral("INSERT INTO Recursos (Nom, Recurs, Direccio, Tecla, Enllas, Completa) VALUES (?, ?, ?, ?, ?, ?)"),
                {nom, QString::fromLatin1(recurs), file, QString::fromLatin1(tecla), enllas.isNull() ? QVariant() : enllas,
                 completa ? 1 : 0});
    }
    const DisplayView& view() const { return controller->view(); }
    // A key typed and released on the display (letters show their resource on release).
    void key(char letter) { controller->keyUp(QChar(QLatin1Char(letter)).toUpper().unicode()); }
};

} // namespace

// Three ways of having nothing to show: 'q' has no row, 'm' a picture and 'n' a video whose files
// do not exist. The link of 'n' must not be left pending, or the end of a later video could follow
// it.
TEST_F(DisplayResourcesTest, KeyWithoutResourceOrFileChangesNothing)
{
    resource(QStringLiteral("Gone"), "Imatge", path(QStringLiteral("gone.png")), "M");
    resource(QStringLiteral("Film gone"), "Video", path(QStringLiteral("gone.mp4")), "N", QStringLiteral("{quorix} 01"));
    show(10, 4);
    // A copy, not a reference, so that each key is compared with the screen before any of them.
    const Screen screen = view().screen;
    for (char k : {'q', 'm', 'n'}) {
        key(k);
        EXPECT_EQ(view().screen, screen) << k;
        EXPECT_TRUE(view().picture.isEmpty()) << k;
        EXPECT_FALSE(view().video) << k;
        EXPECT_TRUE(controller->enllasPendent().isEmpty()) << k;
    }
    EXPECT_TRUE(surface.videos.isEmpty());
}

// Two resources share the key B. "Zeta" is inserted first and also sorts first when capitals come
// before small letters, so only an order by name that ignores case gives "alfa".
TEST_F(DisplayResourcesTest, PicturesOnTheirKeysFirstByName)
{
    const QString a = picture("a.png"), z = picture("z.png");
    resource(QStringLiteral("Zeta"), "Imatge", z, "B");
    resource(QStringLiteral("alfa"), "Imatge", a, "B", {}, true);
    resource(QStringLiteral("Other"), "Imatge", z, "C");
    show(10, 4);
    key('b');
    EXPECT_EQ(view().screen, Screen::Pictures);
    EXPECT_EQ(view().picture, a) << "the first name, whatever its case";
    EXPECT_TRUE(view().pictureFull);
    controller->character('c'); // typed as a character as well
    EXPECT_EQ(view().picture, z);
    EXPECT_FALSE(view().pictureFull);

    // A path relative to the program folder, with the old separators, stays inside it; a full path
    // is opened wherever the file lies.
    ASSERT_TRUE(QFile::copy(a, path(QStringLiteral("a.png"))));
    // The backslash of the stored path has to become a slash and the program folder go in front,
    // which the full path expected for 'd' shows.
    resource(QStringLiteral("Inside"), "Imatge", QStringLiteral("Image\\a.png"), "D");
    resource(QStringLiteral("Climbing out"), "Imatge", QStringLiteral("..\\a.png"), "E");
    resource(QStringLiteral("Elsewhere"), "Imatge", path(QStringLiteral("a.png")), "F");
    // The path exists but is a folder, so a check for mere existence would not be enough to refuse
    // it.
    resource(QStringLiteral("A folder"), "Imatge", path(QString()), "G");
    key('d');
    EXPECT_EQ(view().picture, programFolder() + QStringLiteral("/Image/a.png"));
    key('e');
    EXPECT_TRUE(view().picture.isEmpty());
    key('f');
    EXPECT_EQ(view().picture, path(QStringLiteral("a.png")));
    key('g');
    EXPECT_TRUE(view().picture.isEmpty());
    controller->keyUp(vk::PgDn);
    EXPECT_TRUE(view().picture.isEmpty()) << "any key released takes the picture away";
    EXPECT_EQ(view().screen, Screen::Pictures) << "the black screen stays";
}

// The resources have no file: the name itself says which category to show. The test first puts the
// display on category 1, another ranking and a hidden title, so that each value checked after 'i'
// has had to change.
TEST_F(DisplayResourcesTest, CategoryPagesShowTheIndividualRanking)
{
    resource(QStringLiteral("{quorix} Infantil"), "Imatge", {}, "I");
    resource(QStringLiteral("{quorix} Sènior"), "Imatge", {}, "S");
    remote.chosen = 1;
    command("Cate");
    controller->keyUp(vk::F3 + 2);
    controller->keyUp(vk::Home); // the category title shown
    controller->character('<');   // and hidden
    ASSERT_TRUE(view().lbCate.isEmpty());
    key('i');
    EXPECT_EQ(view().listKind, 1);
    EXPECT_EQ(controller->categoryIndex(), 2);
    EXPECT_EQ(remote.chosen, 2);
    EXPECT_EQ(view().lbCate, QStringLiteral("Infantil")) << "written whatever the title setting";
    // The ranking is still shown although the category is unknown; the index stays at the 2 that
    // 'i' left and is not reset.
    key('s');
    EXPECT_EQ(view().listKind, 1);
    EXPECT_EQ(controller->categoryIndex(), 2) << "a category not among the entries keeps the one shown";
}

// The player's events are sent by hand, so no film is decoded. A link is either a page such as
// "{quorix} 03", which gives list 3, or the name of another resource; it waits in enllasPendent()
// while the video plays and is used at its end.
TEST_F(DisplayResourcesTest, VideoEndFollowsItsLink)
{
    const QString film = video("film.mp4"), pic = picture("after.png");
    resource(QStringLiteral("Film"), "Video", film, "F", QStringLiteral("{quorix} 03"));
    resource(QStringLiteral("Chain"), "Video", film, "G", QStringLiteral("After"));
    resource(QStringLiteral("After"), "Imatge", pic, "H", QStringLiteral("Nowhere"));
    resource(QStringLiteral("Lost"), "Video", film, "L", QStringLiteral("Nowhere"));
    show(10, 4);
    key('f');
    EXPECT_EQ(surface.videos, QStringList{film});
    EXPECT_TRUE(view().video);
    EXPECT_EQ(view().screen, Screen::Pictures);
    EXPECT_EQ(controller->enllasPendent(), QStringLiteral("{quorix} 03"));
    controller->playerEvent(PlayerEvent::Playing);
    controller->playerEvent(PlayerEvent::Ended);
    EXPECT_FALSE(view().video);
    EXPECT_EQ(view().screen, Screen::Lists);
    EXPECT_EQ(view().listKind, 3) << "the vault ranking";
    EXPECT_TRUE(controller->enllasPendent().isEmpty());

    // A link to another resource shows it and takes its link; a missing one stays pending.
    key('g');
    controller->playerEvent(PlayerEvent::Ended);
    EXPECT_EQ(view().picture, pic);
    EXPECT_EQ(controller->enllasPendent(), QStringLiteral("Nowhere"));
    key('l');
    controller->playerEvent(PlayerEvent::Ended);
    EXPECT_EQ(view().screen, Screen::Pictures);
    EXPECT_TRUE(view().picture.isEmpty());
    EXPECT_EQ(controller->enllasPendent(), QStringLiteral("Nowhere"));
    controller->playerEvent(PlayerEvent::Ended);
    EXPECT_EQ(controller->enllasPendent(), QStringLiteral("Nowhere")) << "one end, one following";
}

// The organizer and the number box are disabled while the video is on, and each way of leaving it
// has to enable both again. Only a video that ends follows its link to the lists; the other ways
// leave the black screen.
TEST_F(DisplayResourcesTest, VideoOnASecondMonitorHoldsTheOrganizerUntilItEndsOrFails)
{
    const QString film = video("broken.mp4");
    resource(QStringLiteral("Sponsor"), "Video", film, "V", QStringLiteral("{quorix} 01"));
    surface.secondMonitor = true;
    show(10, 4);
    struct Case {
        const char* what;
        std::function<void()> leave;
        bool followsLink;
    };
    const Case cases[] = {
        {"fails", [&] { controller->playerEvent(PlayerEvent::Failed); }, false},
        {"stops", [&] { controller->playerEvent(PlayerEvent::Stopped); }, false},
        {"Esc", [&] { controller->playerCharacter(vk::Esc); }, false},
        {"ends", [&] { controller->playerEvent(PlayerEvent::Ended); }, true},
    };
    for (const Case& c : cases) {
        // Back to the same starting screen, as the case before may have left the display on the
        // black screen or on the lists.
        show(10, 4);
        // The organizer's choice comes as a line of its list: the name, 44 spaces and the key,
        // small here although the row holds "V".
        remote.resource = QStringLiteral("Sponsor") + QString(44, QLatin1Char(' ')) + QStringLiteral("v");
        // Emptied in each case, so that the picture found afterwards cannot be the one of the case
        // before.
        remote.thumbnail = QImage();
        command("Imatges");
        EXPECT_TRUE(controller->tag().isEmpty());
        EXPECT_TRUE(view().video) << c.what;
        EXPECT_FALSE(remote.organizerEnabled) << c.what;
        EXPECT_FALSE(view().txNumEnabled) << c.what;
        EXPECT_FALSE(remote.thumbnail.isNull()) << "the film picture in the thumbnail";
        c.leave();
        EXPECT_TRUE(remote.organizerEnabled) << c.what;
        EXPECT_TRUE(view().txNumEnabled) << c.what;
        EXPECT_EQ(view().screen == Screen::Lists, c.followsLink) << c.what;
    }
}

// Closing sends no event of the player, so unload() itself has to stop the video and enable the
// organizer, which would otherwise stay disabled with no display left to release it.
TEST_F(DisplayResourcesTest, DisplayClosedDuringAVideoGivesTheOrganizerBack)
{
    resource(QStringLiteral("Film"), "Video", video("film.mp4"), "F");
    surface.secondMonitor = true;
    show(10, 4);
    controller->character('f');
    ASSERT_FALSE(remote.organizerEnabled);
    controller->unload();
    EXPECT_TRUE(remote.organizerEnabled);
    EXPECT_FALSE(view().video);
    EXPECT_TRUE(controller->unloaded());
}

// The link asks for page 02 and F5 for list 3, so finding list 3 shows that the key acted and not
// the link.
TEST_F(DisplayResourcesTest, KeyOverAVideoStopsItAndActs)
{
    resource(QStringLiteral("Film"), "Video", video("film.mp4"), "F", QStringLiteral("{quorix} 02"));
    show(10, 4);
    key('f');
    // Starting a video may already have counted stops, so the test compares with the count at this
    // point and not with a fixed number.
    const int stops = surface.videoStops;
    controller->playerKeyUp(vk::F3 + 2); // F5
    EXPECT_GT(surface.videoStops, stops);
    EXPECT_FALSE(view().video);
    EXPECT_EQ(view().listKind, 3);
    EXPECT_EQ(controller->enllasPendent(), QStringLiteral("{quorix} 02")) << "a stopped video follows no link";
    key('f');
    controller->keyUp(vk::F2);
    EXPECT_FALSE(view().video) << "another screen stops the video";
    EXPECT_EQ(view().screen, Screen::Scoreboard);
}

// The middle is (800 - 40) / 2 = 380 and (600 - 30) / 2 = 285, counted from the panel's own
// corner: the 1300 of its place on the desktop must not appear. The second picture, of the same
// size but marked full, uses the other widget and fills 800 x 600.
TEST_F(DisplayResourcesTest, PictureAtItsOwnSizeStandsInTheMiddleOfTheDisplay)
{
    resource(QStringLiteral("Logo"), "Imatge", picture("logo.png", 40, 30), "L");
    resource(QStringLiteral("Wall"), "Imatge", picture("wall.png", 40, 30), "W", {}, true);
    Panel panel(remote, nullptr);
    panel.setGeometry(1300, 0, 800, 600); // a monitor beside the main one, of another size
    panel.relayout();
    panel.controller().keyUp('L');
    panel.render();
    EXPECT_TRUE(panel.PcImatge->isVisibleTo(&panel));
    EXPECT_EQ(panel.PcImatge->geometry(), QRect(380, 285, 40, 30));
    panel.controller().keyUp('W');
    panel.render();
    EXPECT_FALSE(panel.PcImatge->isVisibleTo(&panel));
    EXPECT_EQ(panel.ImImatge->geometry(), QRect(0, 0, 800, 600));
}

// A real player gets a file it cannot read. The failure must release the display as an end does,
// but without following the link, so the screen stays black and not on the lists.
TEST_F(DisplayResourcesTest, BrokenVideoFileGivesTheDisplayBack)
{
    resource(QStringLiteral("Broken"), "Video", video("broken.mp4"), "V", QStringLiteral("{quorix} 01"));
    Panel panel(remote, nullptr);
    panel.setGeometry(0, 0, 640, 480);
    panel.relayout();
    panel.controller().keyUp('V');
    panel.render();
    EXPECT_EQ(panel.controller().view().screen, Screen::Pictures);
    // The player reports through the event loop, which qWaitFor keeps running; a plain loop here
    // would never see the failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.controller().videoPlaying(); }, 15000));
    EXPECT_TRUE(panel.controller().view().txNumEnabled);
    EXPECT_EQ(panel.controller().view().screen, Screen::Pictures) << "no link followed";
}

// The whole path with a real file: 5 frames at 10 a second last half a second, so the 15 seconds
// allowed are for a slow start of the player and not for the film.
TEST_F(DisplayResourcesTest, PlayedVideoLeadsOnToItsLinkWhenItEnds)
{
    const QString film = media("film.avi");
    ASSERT_TRUE(writeFile(film, smallVideo(5)));
    resource(QStringLiteral("Film"), "Video", film, "V", QStringLiteral("{quorix} 03"));
    Panel panel(remote, nullptr);
    panel.setGeometry(0, 0, 640, 480);
    panel.relayout();
    panel.show();
    panel.controller().keyUp('V');
    panel.render();
    EXPECT_TRUE(panel.PcVideo->isVisibleTo(&panel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.controller().videoPlaying(); }, 15000));
    EXPECT_EQ(panel.controller().view().screen, Screen::Lists);
    EXPECT_EQ(panel.controller().view().listKind, 3) << "the vault ranking follows the video";
    EXPECT_FALSE(panel.PcVideo->isVisibleTo(&panel));
}

// A clip filmed with its sound plays on a display computer whatever its sound equipment: it plays
// to its end and its link follows, or the operator leaves it with Esc, and the display goes on.
TEST_F(DisplayResourcesTest, VideoWithSoundPlaysOrIsLeftWithEsc)
{
    struct Case {
        const char* name;
        int frames;   // its length, at 10 frames a second
        bool esc;     // Esc pressed and released over the playing video
        Screen after; // the screen it leaves on show
    };
    // 600 frames last 60 seconds, longer than the 15 allowed below, so in the second case only Esc
    // can finish the video in time. Its link is not followed, hence the black screen.
    const Case cases[] = {
        {"played to its end", 5, false, Screen::Lists},
        {"left with Esc", 600, true, Screen::Pictures},
    };
    const QString film = media("sound.avi");
    resource(QStringLiteral("Sound"), "Video", film, "V", QStringLiteral("{quorix} 03"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same file and the same row. The panel, and its player with it, lives
        // only inside one turn of the loop, so it is gone before the file is written again.
        ASSERT_TRUE(writeFile(film, smallVideo(c.frames, true)));
        Panel panel(remote, nullptr);
        panel.setGeometry(0, 0, 640, 480);
        panel.relayout();
        ASSERT_TRUE(kta::test::shownActive(&panel));
        kta::test::TypedAhead keys;
        keys.key(Qt::Key_V);
        keys.arrive();
        ASSERT_TRUE(panel.controller().videoPlaying());
        if (c.esc) {
            // Waits until the film has really advanced, so that Esc comes over a playing video and
            // not while it is still loading.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return panel.AmVideo->playbackState() == QMediaPlayer::PlayingState && panel.AmVideo->position() > 0; },
                15000));
            keys.key(Qt::Key_Escape);
            keys.arrive();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.controller().videoPlaying(); }, 15000));
        EXPECT_EQ(panel.controller().view().screen, c.after);
        EXPECT_FALSE(panel.PcVideo->isVisibleTo(&panel));
    }
}

// --- Automatic paging ---

TEST_F(DisplayResourcesTest, AutomaticPagingTurnsThePagesOfTheListOnShow)
{
    // Gives every gymnast a total and a rank. With three rows in the list and pages of one row,
    // each tick moves listTop by one.
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 45.000', RanTot = '1'"));
    controller->setListLayout(false, 1);
    // F3 released with Ctrl held starts the paging; letting Ctrl go afterwards does not stop it.
    controller->keyDown(vk::Ctrl);
    controller->keyUp(vk::F3);
    controller->keyUp(vk::Ctrl);
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Paging), 10000) << "\"IntervalAuto\" empty: 10 s";
    ASSERT_EQ(view().list->rows.size(), 3u);
    controller->pagingTick();
    EXPECT_EQ(view().listTop, 1);

    surface.active = false; // another window (a dialog) is active
    controller->pagingTick();
    EXPECT_EQ(view().listTop, 1);
    surface.active = true;

    // With a second monitor the organizer shows a thumbnail, so turning a page must also take a
    // new capture.
    surface.secondMonitor = true;
    const int captures = surface.captures;
    controller->pagingTick();
    EXPECT_EQ(view().listTop, 2);
    EXPECT_GT(surface.captures, captures);
    surface.secondMonitor = false;

    controller->keyUp(vk::F2);
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Paging), 0);
    // A tick that arrives after the display has left the lists must not bring them back.
    controller->pagingTick();
    EXPECT_EQ(view().screen, Screen::Scoreboard);

    Settings::set(QStringLiteral("Pantalla"), QStringLiteral("IntervalAuto"), QStringLiteral("4"));
    controller->readSettings();
    // Ctrl is not released from here on, so both F5 below ask for automatic paging. The setting of
    // 4 seconds gives 4000 milliseconds.
    controller->keyDown(vk::Ctrl);
    controller->keyUp(vk::F3 + 2);
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Paging), 4000);
    remote.startList = true; // the apparatus screens show start lists
    controller->keyUp(vk::F3 + 2);
    const int top = view().listTop;
    controller->pagingTick();
    EXPECT_EQ(view().listTop, top) << "a start list is not paged";
}

// --- Keyboard help ---

TEST(DisplayHelp, DepudarCadenaTakesTheFirstAccessMark)
{
    // In "a && b" only the first mark goes, which leaves the one "&" that a doubled mark stands
    // for.
    const std::pair<const char*, const char*> cases[] = {
        {"&Opcions", "Opcions"}, {"Classificació &Individual", "Classificació Individual"}, {"B&ars", "Bars"},
        {"a && b", "a & b"},     {"no mark", "no mark"},                                    {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DepudarCadena(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(DisplayHelp, LinesFollowTheScreenAndTheLanguage)
{
    HelpLines h = helpLines(true, 1);
    EXPECT_EQ(h.title, QStringLiteral("FUNCIONS DEL TECLAT"));
    EXPECT_EQ(h.about, QStringLiteral("Notes de les jutgesses :"));
    EXPECT_EQ(h.lines[0], QStringLiteral("2 Esc : Tancar"));
    EXPECT_EQ(h.lines[3], QStringLiteral("F3 : Classificació Individual"));
    EXPECT_EQ(h.lines[6], QStringLiteral("F6 : Classificació de Paral.leles"));
    EXPECT_EQ(h.lines[10], QStringLiteral("F12 : Opcions"));
    EXPECT_EQ(h.lines[13], QStringLiteral("- : Gimnasta Anterior"));
    EXPECT_EQ(h.lines[17], QStringLiteral("Intro : Buscar Dorsal Gimnasta"));
    EXPECT_TRUE(h.lines[19].isEmpty());
    EXPECT_EQ(h.lines[21], QStringLiteral("Tecla Espai : Sortir de l'ajuda"));
    EXPECT_EQ(h.lines[22], QStringLiteral("Control + T : Training Time"));

    h = helpLines(true, 3);
    EXPECT_EQ(h.lines[13], QStringLiteral("- : Previous Gymnast"));
    EXPECT_EQ(h.lines[14], QStringLiteral("+ : Next Gymnast"));
    EXPECT_EQ(h.lines[16], QStringLiteral("1...9 : Gymnast Number"));
    EXPECT_EQ(h.lines[17], QStringLiteral("Intro : Gymnast Number Search"));

    h = helpLines(false, 1);
    EXPECT_EQ(h.about, QStringLiteral("Classificació :"));
    EXPECT_EQ(h.lines[13], QStringLiteral("Inici : Primera Categoria"));
    EXPECT_EQ(h.lines[14], QStringLiteral("Final : Última Categoria"));
    EXPECT_EQ(h.lines[17], QStringLiteral(">< : Mostrar Categoria"));
    EXPECT_EQ(h.lines[18], QStringLiteral("Control F3...F8 : Avançar Pàgina (Automàtic)"));
    EXPECT_EQ(h.lines[19], QStringLiteral("Alt : Podium"));
    EXPECT_EQ(h.lines[20], QStringLiteral("A...Z : Tecles Programables"));
}

// The organizer's thumbnail is what the audience sees: a window of the display lying over it (its
// keyboard help, the layout editor) is in the picture, and leaves it once closed.
TEST_F(DisplayResourcesTest, CaptureShowsTheWindowsLyingOverTheDisplay)
{
    Panel panel(remote, nullptr);
    panel.setGeometry(0, 0, 1280, 800);
    panel.relayout();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.render();
    const std::unique_ptr<AjudaPanel> help = panel.makeHelp();
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.get()));
    // Taking the panel's corner from positions on the desktop gives positions inside the capture,
    // wherever the window system has put either window.
    const QPoint origin = panel.mapToGlobal(QPoint(0, 0));
    const QPoint frame = help->mapToGlobal(QPoint(1, 1)) - origin;             // its yellow frame
    const QPoint title = help->LbTitol[0]->mapToGlobal(QPoint(0, 0)) - origin; // its title's corner
    const QColor background = help->palette().color(QPalette::Window);
    // If both colours were the same, the frame could not be told from the background in the checks
    // below.
    ASSERT_NE(background, QColor(Qt::yellow));

    QImage shot = panel.CapturarFormulari();
    // With the ratio at 1 the size and positions are in real pixels, so points are multiplied by
    // the panel's ratio: at a ratio of 2 the capture is 2560 x 1600 and the point (1, 1) is read
    // at (2, 2).
    shot.setDevicePixelRatio(1.0);
    EXPECT_EQ(shot.size(), panel.size() * panel.devicePixelRatio());
    const qreal ratio = panel.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(frame * ratio), QColor(Qt::yellow)) << "the help's frame over the display";
    EXPECT_EQ(shot.pixelColor(title * ratio), background) << "the help's own background";

    help->hide();
    QImage alone = panel.CapturarFormulari();
    alone.setDevicePixelRatio(1.0);
    EXPECT_NE(alone.pixelColor(frame * ratio), QColor(Qt::yellow)) << "a window closed leaves the picture";
}

// The count stays at 1 after the second F1, so no help is opened there. The loop then goes from
// the scoreboard to the lists on one panel and compares each help with the widget that gives that
// screen its colour.
TEST_F(DisplayResourcesTest, HelpOpensOnTheOperatorsMonitorInTheColoursOfTheScreen)
{
    controller->keyUp(vk::F1);
    EXPECT_EQ(surface.helps, 1);
    surface.secondMonitor = true;
    controller->keyUp(vk::F1);
    EXPECT_EQ(surface.helps, 1) << "not on a second monitor";

    Panel panel(remote, nullptr);
    panel.setGeometry(0, 0, 1280, 800);
    panel.relayout();
    for (bool lists : {false, true}) {
        if (lists)
            panel.controller().keyUp(vk::F3);
        // Brings the widgets up to date with the controller before the help is made and the
        // colours are compared.
        panel.render();
        const std::unique_ptr<AjudaPanel> help = panel.makeHelp();
        const QColor screen = (lists ? panel.FrNotes : panel.PnLocal)->palette().color(QPalette::Window);
        EXPECT_EQ(help->palette().color(QPalette::Window), screen);
        EXPECT_EQ(help->LbAjuda[19]->text().isEmpty(), !lists) << "the paging keys on the lists";
        EXPECT_EQ(help->LbAjuda[16]->text(), lists ? QStringLiteral("Av Pàg : Avançar Pàgina")
                                                   : QStringLiteral("1...9 : Dorsal Gimnasta"));
        help->show();
        QTest::keyClick(help.get(), Qt::Key_A);
        // A QDialog closes on Escape by default, and Return can press its default button, so the
        // help has to hold both back. Space closes it as accepted, not as rejected.
        QTest::keyClick(help.get(), Qt::Key_Escape);
        QTest::keyClick(help.get(), Qt::Key_Return);
        EXPECT_TRUE(help->isVisible()) << "keys other than Space do nothing";
        QTest::keyClick(help.get(), Qt::Key_Space);
        EXPECT_FALSE(help->isVisible());
        EXPECT_EQ(help->result(), QDialog::Accepted);
    }
}
