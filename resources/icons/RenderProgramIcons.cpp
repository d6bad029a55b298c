// Renders the program icon as the PNG files a desktop's icon theme takes, with the same choice
// of drawing the program makes: the 16-pixel drawing at 16 pixels, the full one above.
// Usage: render-program-icons ART_FOLDER OUT_FOLDER SIZE...   writes OUT_FOLDER/SIZE.png

#include "pictures/ArtworkCatalogue.h"
#include "pictures/ui/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: render-program-icons ART_FOLDER OUT_FOLDER SIZE...\n", stderr);
        return 2;
    }
    qvr::pictures::Artwork art(arguments[1]);
    const QIcon icon = art.Icon(qvr::pictures::ArtKind::Icon, qvr::pictures::art::kProgramIcon);
    if (icon.isNull()) {
        std::fprintf(stderr, "render-program-icons: no program icon in %s\n", argv[1]);
        return 1;
    }
    const QDir out(arguments[2]);
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        bool number = false;
        const int size = arguments[i].toInt(&number);
        if (!number || size < 1 || size > 1024) {
            std::fprintf(stderr, "render-program-icons: '%s' is not a size\n", argv[i]);
            return 2;
        }
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        image.setDevicePixelRatio(1.0);
        const QString file = out.filePath(QString::number(size) + QStringLiteral(".png"));
        if (image.size() != QSize(size, size) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "render-program-icons: could not write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
