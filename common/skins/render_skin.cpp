// Build tool: fills the skin template with one palette and writes the style
// sheet. Any problem fails the build, naming the file and line to fix.
//
//     vremix_render_skin <template> <palette> <output.qss>

#include "common/skins/SkinTemplate.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstdio>
#include <optional>

namespace {

void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
}

std::optional<QString> readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("%1: error: cannot be read: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        fail(QStringLiteral("%1: error: not UTF-8").arg(path));
        return std::nullopt;
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fail(QStringLiteral("usage: vremix_render_skin <template> <palette> <output.qss>"));
        return 2;
    }
    const QString templatePath = QFile::decodeName(argv[1]);
    const QString palettePath = QFile::decodeName(argv[2]);
    const QString outputPath = QFile::decodeName(argv[3]);

    const std::optional<QString> templateText = readUtf8(templatePath);
    const std::optional<QString> paletteText = readUtf8(palettePath);
    if (!templateText || !paletteText)
        return 1;

    const vremix::RenderedSkin skin = vremix::renderSkin(*templateText, *paletteText);
    for (const vremix::SkinTemplateProblem &p : skin.problems) {
        // A problem found in the template is mostly the palette's to fix: name it too.
        if (p.source == vremix::SkinTemplateProblem::Source::Template)
            fail(QStringLiteral("%1:%2: error: %3 [%4]")
                     .arg(templatePath)
                     .arg(p.line)
                     .arg(p.message(), palettePath));
        else
            fail(QStringLiteral("%1:%2: error: %3").arg(palettePath).arg(p.line).arg(p.message()));
    }
    if (!skin.ok()) {
        fail(QStringLiteral("%1: not written").arg(outputPath));
        return 1;
    }

    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(skin.sheet.toUtf8()) < 0 || !out.commit()) {
        fail(QStringLiteral("%1: error: cannot be written: %2").arg(outputPath, out.errorString()));
        return 1;
    }
    return 0;
}
