#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace vremix::almanac {

// "Шрифты": the installed fonts, and samples of Cyrillic and Latin text in
// the one chosen, each sample keeping its own size and style.
class FontsTab : public QWidget
{
    Q_OBJECT
public:
    explicit FontsTab(QWidget *parent = nullptr);
    static QString caption() { return QStringLiteral("Шрифты"); }

    QListWidget *fonts() const { return m_fonts; }
    QLabel *fontName() const { return m_name; }
    // The seven samples, top to bottom.
    QWidget *sample(int index) const { return m_samples[size_t(index)]; }

    void choose(const QString &family);

private:
    QListWidget *m_fonts;
    QLabel *m_name;
    std::array<QWidget *, 7> m_samples{};
};

} // namespace vremix::almanac
