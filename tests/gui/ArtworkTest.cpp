// The program's artwork rendered from its embedded sources: every picture at its size, sharp at
// a higher pixel ratio, and a damaged or missing source coming back null. Also writes the artwork
// sheet (every picture at its size on one image) into the build folder for review.

#include "pictures/ui/Artwork.h"
#include "shell/ProgramVersion.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace qvr::pictures {
namespace {

QString Label(const ArtworkEntry& e) {
    if (!e.name.empty()) {
        return QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size()));
    }
    const char* kind = e.kind == ArtKind::Icon     ? "icon"
                       : e.kind == ArtKind::Bitmap ? "bitmap"
                                                   : "cursor";
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(e.number);
}

// Opaque pixels and distinct colours of an image: a picture that rendered as nothing or as one
// flat colour has drawn nothing.
struct Ink {
    int opaque = 0;
    int colours = 0;
};

Ink InkOf(const QImage& image) {
    Ink ink;
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ink.opaque += qAlpha(pixel) > 128 ? 1 : 0;
            if (qAlpha(pixel) > 128) {
                seen.insert(pixel);
            }
        }
    }
    ink.colours = static_cast<int>(seen.size());
    return ink;
}

TEST(Artwork, EveryPictureRendersAtItsSizeAndDenserAtAHigherRatio) {
    Artwork& art = Artwork::Shared();
    for (const ArtworkEntry& e : AllArtwork()) {
        const QString label = Label(e);
        const QImage image = art.Image(e, 1.0);
        ASSERT_FALSE(image.isNull()) << label.toStdString();
        EXPECT_EQ(image.size(), QSize(e.width, e.height)) << label.toStdString();
        const Ink ink = InkOf(image);
        EXPECT_GT(ink.opaque, e.width * e.height / 5) << label.toStdString();
        EXPECT_GT(ink.colours, 3) << label.toStdString();

        const QImage dense = art.Image(e, 2.0);
        EXPECT_EQ(dense.size(), QSize(e.width * 2, e.height * 2)) << label.toStdString();
        EXPECT_EQ(dense.deviceIndependentSize().toSize(), QSize(e.width, e.height))
            << label.toStdString();
    }
}

TEST(Artwork, StripFramesAreCutAtTheirWidthAndFramesOutsideTheStripAreNull) {
    Artwork& art = Artwork::Shared();
    for (int frame = 0; frame < 9; ++frame) {
        const QImage image = art.Frame(ArtKind::Bitmap, 2, frame, 1.0);
        ASSERT_EQ(image.size(), QSize(31, 24)) << frame;
        EXPECT_GT(InkOf(image).opaque, 31 * 24 / 8) << frame;
        // Each image stays inside its own cell: the outer columns are clear.
        for (int y = 0; y < 24; ++y) {
            EXPECT_LT(qAlpha(image.pixel(0, y)), 64) << frame << " row " << y;
            EXPECT_LT(qAlpha(image.pixel(30, y)), 64) << frame << " row " << y;
        }
    }
    EXPECT_TRUE(art.Frame(ArtKind::Bitmap, 2, 9, 1.0).isNull());
    EXPECT_TRUE(art.Frame(ArtKind::Bitmap, 2, -1, 1.0).isNull());
    // A toolbar asks its icons at the image size; a dense screen gets the denser drawing.
    const QIcon help = art.FrameIcon(ArtKind::Bitmap, 2, 8);
    ASSERT_FALSE(help.isNull());
    EXPECT_EQ(help.pixmap(QSize(31, 24), 1.0).size(), QSize(31, 24));
    const QPixmap dense = help.pixmap(QSize(31, 24), 2.0);
    EXPECT_EQ(dense.size(), QSize(62, 48));
    EXPECT_EQ(dense.toImage(),
              art.Frame(ArtKind::Bitmap, 2, 8, 2.0).convertToFormat(dense.toImage().format()));
    EXPECT_EQ(art.Frame(ArtKind::Bitmap, 137, 0, 2.0).size(), QSize(62, 48));
}

TEST(Artwork, IconsAndTheCursorCarryEverySize) {
    Artwork& art = Artwork::Shared();
    const QIcon program = art.Icon(ArtKind::Icon, 2);
    ASSERT_FALSE(program.isNull());
    for (const int side : {16, 32, 48, 256}) {
        EXPECT_EQ(program.pixmap(QSize(side, side)).size(), QSize(side, side)) << side;
    }
    const auto cursor = art.Cursor(188);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotSpot(), QPoint(10, 3));
    // On a dense screen the hot spot stays on the fingertip, in the cursor's own units.
    const auto dense = art.Cursor(188, 2.0);
    ASSERT_TRUE(dense.has_value());
    EXPECT_EQ(dense->pixmap().size(), QSize(64, 64));
    EXPECT_EQ(dense->hotSpot(), QPoint(10, 3));
    EXPECT_FALSE(art.Cursor(187).has_value());
    EXPECT_TRUE(art.Icon(ArtKind::Bitmap, 2).isNull()); // a strip is no single icon
}

// Title bars show window icons at 16 x 16 from their own small drawing; without it the
// full-size drawing serves at that size too.
TEST(Artwork, SixteenPixelIconsComeFromTheirSmallDrawingWhenThereIsOne) {
    QTemporaryDir withSmall;
    QTemporaryDir withoutSmall;
    for (const ArtworkEntry& e : AllArtwork()) {
        if (e.smallFile.empty()) {
            continue;
        }
        const auto copy = [](std::string_view file, const QTemporaryDir& to) {
            const QString name = QString::fromLatin1(file.data(), qsizetype(file.size()));
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/art/") + name, to.filePath(name)));
        };
        copy(e.file, withSmall);
        copy(e.smallFile, withSmall);
        copy(e.file, withoutSmall);
    }
    Artwork small(withSmall.path());
    Artwork fallback(withoutSmall.path());
    int checked = 0;
    for (const ArtworkEntry& e : AllArtwork()) {
        if (e.smallFile.empty()) {
            continue;
        }
        const QImage drawn = small.Icon(e.kind, e.number).pixmap(QSize(16, 16), 1.0).toImage();
        const QImage scaled = fallback.Icon(e.kind, e.number).pixmap(QSize(16, 16), 1.0).toImage();
        ASSERT_EQ(drawn.size(), QSize(16, 16)) << e.file;
        ASSERT_EQ(scaled.size(), QSize(16, 16)) << e.file;
        EXPECT_GT(InkOf(drawn).opaque, 16 * 16 / 6) << e.file; // line drawings ink less
        EXPECT_NE(drawn, scaled) << e.file;
        // Larger sizes come from the full drawing in both.
        EXPECT_EQ(small.Icon(e.kind, e.number).pixmap(QSize(32, 32), 1.0).toImage(),
                  fallback.Icon(e.kind, e.number).pixmap(QSize(32, 32), 1.0).toImage())
            << e.file;
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

TEST(Artwork, TheSplashNamesTheProgramsVersion) {
    QFile splash(QStringLiteral(":/art/picture-splash.svg"));
    ASSERT_TRUE(splash.open(QIODevice::ReadOnly));
    const QByteArray text = splash.readAll();
    EXPECT_TRUE(text.contains(">Version " +
                              QByteArray(kVersionNumber.data(), qsizetype(kVersionNumber.size())) +
                              "</text>"));
    EXPECT_FALSE(text.contains('@'));
}

TEST(Artwork, AMissingDamagedOrOversizedSourceGivesNoPicture) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const char* file, const QByteArray& bytes) {
        QFile out(folder.filePath(QLatin1String(file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    write("picture-splash.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' heig");
    write("picture-button-up.svg", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11));
    write("picture-background.svg", QByteArray(5 * 1024 * 1024, ' '));
    Artwork art(folder.path());
    for (const int number : {154, 243, 148, 273 /* not there at all */}) {
        const ArtworkEntry* entry = FindArtwork(ArtKind::Bitmap, number);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(art.Loads(*entry)) << number;
        EXPECT_TRUE(art.Image(*entry, 1.0).isNull()) << number;
        EXPECT_TRUE(art.Render(*entry, QRectF(0, 0, 10, 10), QSize(10, 10), 1.0).isNull());
        EXPECT_TRUE(art.Icon(ArtKind::Bitmap, number).isNull()) << number;
    }
    EXPECT_TRUE(art.Pixmap("HELLODOC_U").isNull());
    EXPECT_FALSE(art.Cursor(188).has_value());

    // A good source asked for an absurd size gives nothing rather than gigabytes.
    const ArtworkEntry& background = *FindArtwork(ArtKind::Bitmap, art::kBackground);
    EXPECT_TRUE(Artwork::Shared()
                    .Render(background, QRectF(0, 0, 800, 600), QSize(40000, 30000), 1.0)
                    .isNull());
    EXPECT_TRUE(
        Artwork::Shared().Render(background, QRectF(0, 0, 800, 600), QSize(0, 30), 1.0).isNull());
}

// The sheet for review: every picture at its size on the program's grey, labelled, and the
// small ones again at twice the size, as a dense screen shows them.
TEST(Artwork, TheArtworkSheetIsWrittenForReview) {
    Artwork& art = Artwork::Shared();
    constexpr int kWidth = 1500;
    constexpr int kGap = 14;
    constexpr int kLabel = 14;
    struct Placed {
        QImage image;
        QString label;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    const auto place = [&](const QImage& image, const QString& label) {
        const QSize size = image.deviceIndependentSize().toSize();
        const int cell = std::max(size.width(), 96);
        if (x + cell > kWidth - kGap) {
            x = kGap;
            y += rowHeight + kLabel + kGap;
            rowHeight = 0;
        }
        placed.push_back({image, label, QPoint(x, y)});
        x += cell + kGap;
        rowHeight = std::max(rowHeight, size.height());
    };
    for (const ArtworkEntry& e : AllArtwork()) {
        place(art.Image(e, 1.0), Label(e));
    }
    for (const ArtworkEntry& e : AllArtwork()) {
        if (e.width * e.height <= 300 * 24) {
            QImage twice = art.Image(e, 2.0);
            twice.setDevicePixelRatio(1.0);
            place(twice, Label(e) + QStringLiteral(" x2"));
        }
    }
    QImage sheet(kWidth, y + rowHeight + kLabel + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(192, 192, 192));
    {
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        for (const Placed& p : placed) {
            painter.drawImage(p.at, p.image);
            const QSize size = p.image.deviceIndependentSize().toSize();
            painter.drawText(QRect(p.at.x(), p.at.y() + size.height() + 1, 200, kLabel),
                             Qt::AlignLeft | Qt::AlignTop, p.label);
        }
    }
    const QString path = QStringLiteral(QVR_BUILD_DIR "/artwork-sheet.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();

    // The small pictures as a screen of ordinary density shows them, each pixel blown up four
    // times, to judge what a 31 x 24 or 18 x 14 image reads as.
    constexpr int kZoom = 4;
    QImage zoomed(kWidth, 4 * (32 * kZoom + kGap) + kGap, QImage::Format_RGB32);
    zoomed.fill(QColor(192, 192, 192));
    {
        QPainter painter(&zoomed);
        int at = kGap;
        int row = 0;
        for (const ArtworkEntry& e : AllArtwork()) {
            if (e.height > 32) {
                continue;
            }
            for (int frame = 0; frame < e.frames; ++frame) {
                const QImage image =
                    e.frames > 1 ? art.Frame(e.kind, e.number, frame, 1.0) : art.Image(e, 1.0);
                const QImage big = image.scaled(image.size() * kZoom, Qt::IgnoreAspectRatio,
                                                Qt::FastTransformation);
                if (at + big.width() > kWidth - kGap) {
                    at = kGap;
                    ++row;
                }
                painter.drawImage(at, kGap + row * (32 * kZoom + kGap), big);
                at += big.width() + kGap;
            }
        }
        // The window icons as a title bar shows them, at 16 x 16.
        at = kGap;
        ++row;
        for (const int number :
             {art::kProgramIcon, art::kInfoWindowIcon, art::kHelloWindowIcon, art::kExtraWindowIcon,
              art::kTopicListIcon, art::kSearchResultIcon}) {
            const QImage small =
                art.Icon(ArtKind::Icon, number).pixmap(QSize(16, 16), 1.0).toImage();
            painter.drawImage(
                at, kGap + row * (32 * kZoom + kGap),
                small.scaled(small.size() * kZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            at += 16 * kZoom + kGap;
        }
    }
    ASSERT_TRUE(zoomed.save(QStringLiteral(QVR_BUILD_DIR "/artwork-sheet-small.png")));
}

} // namespace
} // namespace qvr::pictures
