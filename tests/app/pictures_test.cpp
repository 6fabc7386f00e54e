// The pictures of the main window come from the image files compiled into the program.
#include "app/toolbar_pictures.h"

#include <QImage>
#include <gtest/gtest.h>
#include <utility>

using namespace kta;

namespace {

// The picture has something drawn on it (not a blank or fully transparent square).
bool drawn(const QIcon& icon)
{
    // The icon is rendered to pixels because a non-null icon alone would not prove that its image
    // file has content.
    const QImage image = icon.pixmap(32, 32).toImage();
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(PicturesTest, EveryToolbarButtonAndApparatusHasItsPicture)
{
    // This list and the next one together cover every position from -1 to 22. The first holds the
    // positions with a picture, the second the gaps between them and the values just outside the
    // range, which must give a null icon.
    for (int position : {1, 2, 3, 5, 7, 8, 9, 10, 12, 13, 15, 17, 18, 19, 21})
        EXPECT_TRUE(drawn(toolbarPicture(position))) << "position " << position;
    for (int position : {0, 4, 6, 11, 14, 16, 20, 22, -1})
        EXPECT_TRUE(toolbarPicture(position).isNull()) << "position " << position;
    for (const char* name : {"vault", "bars", "beam", "floor"})
        EXPECT_TRUE(drawn(picture(QLatin1String(name)))) << name;
    EXPECT_TRUE(picture(QStringLiteral("nothing")).isNull());
    EXPECT_TRUE(picture(QStringLiteral("../logo")).isNull()); // names stay inside the toolbar pictures
    const QPixmap logo = backgroundLogo();
    EXPECT_EQ(logo.size(), QSize(260, 180));
}

TEST(PicturesTest, ATwoStateButtonShowsOnePictureWhilePressedAndAnotherWhileReleased)
{
    for (const auto& [on, off] : {std::pair{"localnetworkon", "localnetworkoff"}, std::pair{"webserviceon", "webserviceoff"}}) {
        // The two names become the On and Off states of a single icon, so a button can change its
        // picture without further code.
        const QIcon icon = twoStatePicture(QLatin1String(on), QLatin1String(off));
        const QImage pressed = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).toImage();
        const QImage released = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).toImage();
        // Two null images compare equal, so without these two checks the comparisons with
        // picture() below could pass when both sides lack an image.
        ASSERT_FALSE(pressed.isNull()) << on;
        ASSERT_FALSE(released.isNull()) << off;
        EXPECT_NE(pressed, released) << on;
        EXPECT_EQ(pressed, picture(QLatin1String(on)).pixmap(QSize(16, 16)).toImage()) << on;
        EXPECT_EQ(released, picture(QLatin1String(off)).pixmap(QSize(16, 16)).toImage()) << off;
    }
}
