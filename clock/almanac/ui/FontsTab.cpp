/*
 * Lists the installed font families and shows seven text samples built from one table. Selecting a
 * family calls choose, which sets it on the name label and on every sample while leaving each
 * sample's size and style alone. Heading samples are labels. Text samples are boxes whose minimum
 * height and share of the space follow their line count.
 */
#include "clock/almanac/ui/FontsTab.h"

#include "common/ui/Controls.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vremix::almanac {

namespace {

// Digits and signs appended to the three Cyrillic text samples.
const QString kDigits = QStringLiteral("1234567890 +-*/=.,:;;?№()!?%$&@");

// Default family at the given pixel size and style; the family changes only in choose.
QFont sampleFont(int pixels, bool bold, bool italic)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

FontsTab::FontsTab(QWidget *parent)
    : QWidget(parent),
      m_fonts(ui::named(new QListWidget(this), "fonts", QStringLiteral("Установленные шрифты"))),
      m_name(ui::named(new QLabel(QStringLiteral("Не выбран"), this), "fontName",
                       QStringLiteral("Имя шрифта")))
{
    // Families are read once, at construction.
    m_fonts->addItems(QFontDatabase::families());
    // A choice is a selected name, by click or by keys: the current row alone
    // moves to the first name as soon as the list takes the focus.
    connect(m_fonts, &QListWidget::itemSelectionChanged, this, [this] {
        // Only the first selected item is used.
        const QList<QListWidgetItem *> selected = m_fonts->selectedItems();
        if (!selected.isEmpty())
            choose(selected.first()->text());
    });
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPixelSize(21);
    nameFont.setBold(true);
    m_name->setFont(nameFont);

    struct Sample
    {
        bool label;
        bool bold;
        bool italic;
        QString text;
    };
    // Entries with label=true become 19-pixel headings; the others become 16-pixel text boxes.
    const std::array<Sample, 7> samples = {{
        {true, false, false, QStringLiteral("Начертание кирилица")},
        {false, false, false,
         QStringLiteral("Эх, взъярюсь, толкну флегматика: дал бы щец жарчайших, Пётр!\n"
                        "ЭХ, ВЗЪЯРЮСЬ, ТОЛКНУ ФЛЕГМАТИКА: ДАЛ БЫ ЩЕЦ ЖАРЧАЙШИХ, ПЁТР!\n") +
             kDigits},
        {false, false, true, QStringLiteral("Начертание кирилица курсив\n") + kDigits},
        {false, true, false, QStringLiteral("Начертание кирилица жирный\n") + kDigits},
        {true, false, false, QStringLiteral("Outline Latin")},
        {false, false, false,
         QStringLiteral("The quick brown fox jumps over a lazy dog.\nTHE QUICK BROWN FOX JUMPS "
                        "OVER A \nLAZY DOG.")},
        {false, true, true, QStringLiteral("The quick brown fox jumps over a lazy dog.")},
    }};
    QGroupBox *look = ui::groupBox(this, "samples", QStringLiteral("Начертание"));
    auto *lookLayout = new QVBoxLayout(look);
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample &s = samples[i];
        QWidget *w = nullptr;
        int lines = 0;
        if (s.label) {
            w = new QLabel(s.text, look);
            w->setFont(sampleFont(19, s.bold, s.italic));
        } else {
            auto *box = new QPlainTextEdit(s.text, look);
            box->setFont(sampleFont(16, s.bold, s.italic));
            // Wrapped at the box's edge, so a wide font hides no line; each box
            // at least as tall as its lines and growing in proportion to them.
            box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            // Lines are newlines plus one. The second sample, two lines each ending in a newline
            // followed by kDigits, counts 3.
            lines = int(s.text.count(u'\n')) + 1;
            // Lines times line spacing, plus the frame and document margin on both sides, plus 4
            // pixels. With a 19-pixel spacing, frame 1 and margin 4, three lines give 57 + 10 + 4
            // = 71.
            box->setMinimumHeight(lines * QFontMetrics(box->font()).lineSpacing() +
                                  2 * (box->frameWidth() + int(box->document()->documentMargin())) +
                                  4);
            w = box;
        }
        // Object names run sample1 to sample7, following the table's order.
        w->setObjectName(QStringLiteral("sample%1").arg(i + 1));
        m_samples[i] = w;
        // Headings get stretch 0 and never grow; boxes grow in proportion to their line counts.
        lookLayout->addWidget(w, lines);
    }

    QGroupBox *installed = ui::groupBox(this, "installed", QStringLiteral("Установленные шрифты"));
    auto *installedLayout = new QVBoxLayout(installed);
    installedLayout->addWidget(m_fonts);
    QGroupBox *name = ui::groupBox(this, "nameBox", QStringLiteral("Имя шрифта"));
    auto *nameLayout = new QVBoxLayout(name);
    nameLayout->addWidget(m_name);

    auto *right = new QVBoxLayout;
    right->addWidget(name);
    right->addWidget(look, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(installed);
    layout->addLayout(right, 1);
}

void FontsTab::choose(const QString &family)
{
    // An empty family is ignored, and the label keeps the previous name.
    if (family.isEmpty())
        return;
    m_name->setText(family);
    // Only the family changes: each sample keeps its size and style.
    for (QWidget *w : m_samples) {
        // Copies the widget's current font so its size and style carry over.
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }
}

} // namespace vremix::almanac
