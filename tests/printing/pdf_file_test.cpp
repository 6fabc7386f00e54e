// A PDF file is replaced whole or not at all: the document is written beside it and put in its
// place only once it is complete.

#include "printing/print_targets.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace kta;
using namespace kta::print;

namespace {

class PdfFile : public test::IsolatedTest {
protected:
    // Draws pages that fill the writer's buffers (a picture of noise each); afterPage is told each
    // page drawn.
    static void draw(Canvas* canvas, int pages, const std::function<void(int)>& afterPage = {})
    {
        QImage noise(400, 400, QImage::Format_RGB32);
        for (int p = 1; p <= pages; ++p) {
            if (p > 1)
                canvas->newPage();
            for (int y = 0; y < noise.height(); ++y)
                for (int x = 0; x < noise.width(); ++x)
                    noise.setPixel(x, y, qRgb((x * 31 + p * 7) & 0xff, (y * 17 ^ x) & 0xff, (x * y + p) & 0xff));
            canvas->drawPicture(noise, QRectF(10, 30, 150, 150), QStringLiteral("noise"));
            canvas->drawText(TextStyle{}, Qt::black, QPointF(10, 10), QStringLiteral("Page %1").arg(p));
            if (afterPage)
                afterPage(p);
        }
    }
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList workFiles() const
    {
        return QDir(path(QString())).entryList({QStringLiteral("*.quorix-print")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(PdfFile, APrintStoppedPartWayLeavesTheOlderFileAndTheNextPrintReplacesItWhole)
{
    const QString file = path(QStringLiteral("Rankings.pdf"));
    const QByteArray older("%PDF-1.4 the user's older ranking\n%%EOF\n");
    ASSERT_TRUE(test::writeFile(file, older));

    // Killed after the third of six pages.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PdfTarget target(file);
        draw(target.begin(false), 6, [](int page) {
            if (page == 3)
                raise(SIGKILL);
        });
        target.end();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read(file), older);

    // The next print to the same file clears the stopped one's work file and replaces the file.
    {
        test::DiskSteps disk;
        PdfTarget target(file);
        draw(target.begin(true), 2);
        EXPECT_TRUE(target.end());
        EXPECT_TRUE(disk.replacedDurably(file));
    }
    const QByteArray whole = read(file);
    EXPECT_TRUE(whole.startsWith("%PDF-"));
    EXPECT_TRUE(whole.trimmed().endsWith("%%EOF"));
    EXPECT_GT(whole.size(), older.size());
    EXPECT_EQ(workFiles(), QStringList());
}

TEST_F(PdfFile, AnAbandonedPrintLeavesNoWorkFileAndTheOlderFilesAsTheyWere)
{
    const QString file = path(QStringLiteral("List.pdf"));
    const QByteArray older("%PDF-1.4 older list\n%%EOF\n");
    ASSERT_TRUE(test::writeFile(file, older));
    {
        // Two copies: the first is whole, the second stops part-way (its printout failed).
        PdfTarget target(file);
        draw(target.begin(false), 1);
        ASSERT_TRUE(target.end());
        draw(target.begin(false), 2);
    }
    EXPECT_NE(read(file), older);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("List (2).pdf"))));
    EXPECT_EQ(workFiles(), QStringList());

    // A document that drew nothing leaves the older file as it was.
    const QByteArray printed = read(file);
    PdfTarget empty(file);
    empty.begin(false);
    EXPECT_TRUE(empty.end());
    EXPECT_EQ(read(file), printed);
    EXPECT_EQ(workFiles(), QStringList());
}

} // namespace
