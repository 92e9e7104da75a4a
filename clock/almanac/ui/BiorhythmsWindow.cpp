/*
 * Builds the two-person biorhythm window and keeps every field in step with the birth dates, the
 * chart date and the "refined" box. Each change ends in recompute, which repaints both people's
 * passes onto the one reused image, shows it, relabels the dates under the chart and refills both
 * columns' readings. Birth-date edits go through birthChanged first, so the link box can make the
 * second person follow the first. A memory slot's date lives only in its button caption: remember
 * writes it there, and recallSlot and dates parse it back. On close, dates() is handed to the save
 * callback.
 */
#include "clock/almanac/ui/BiorhythmsWindow.h"

#include "clock/almanac/logic/Biorhythm.h"
#include "clock/almanac/logic/Horoscope.h"
#include "clock/almanac/ui/BiorhythmChart.h"
#include "common/ui/Controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vremix::almanac {
namespace {

// The row under the chart: the chart-date picker under the first day, each
// later day's date centred under its point. The picker is wider than a day,
// so it reaches left past the chart's edge rather than pushing the dates
// into each other; the row stays centred with the chart.
class ChartDateRow : public QWidget
{
public:
    // The row has no layout. It takes the picker and the labels as its own children and places
    // them by hand in resizeEvent.
    ChartDateRow(QDateEdit *picker, const std::array<QLabel *, 6> &labels, QWidget *parent)
        : QWidget(parent), m_picker(picker), m_labels(labels)
    {
        m_picker->setParent(this);
        for (QLabel *l : m_labels)
            l->setParent(this);
    }

    QSize sizeHint() const override
    {
        // The row is as tall as its tallest child, whether that is the picker or one of the
        // labels.
        int height = m_picker->sizeHint().height();
        for (const QLabel *l : m_labels)
            height = std::max(height, l->sizeHint().height());
        // The overhang is added on both sides so that the chart's span stays in the middle of the
        // row.
        return {kChartWidth + 2 * overhang(), height};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // x of the chart's left edge within the row.
        const int left = (width() - kChartWidth) / 2;
        const QSize picker = m_picker->sizeHint();
        m_picker->setGeometry(left + pickerLeft(), (height() - picker.height()) / 2, picker.width(),
                              picker.height());
        // taken is the right edge of the last widget placed. Every label starts at least kGap past
        // it.
        int taken = left + pickerLeft() + picker.width();
        for (int day = 1; day < kChartDays; ++day) {
            QLabel *l = m_labels[day - 1];
            const QSize size = l->sizeHint();
            const int centre = left + chartPoint(day, 0).x();
            // A label is centred under its point unless that would crowd the widget before it;
            // then it is pushed right. Say the picker ends at 100 and a label 40 wide is centred
            // on 90: it would start at 70, so it moves to 106 instead.
            const int x = std::max(centre - size.width() / 2, taken + kGap);
            l->setGeometry(x, (height() - size.height()) / 2, size.width(), size.height());
            taken = x + size.width();
        }
    }

private:
    static constexpr int kGap = 6;

    // The picker's left edge from the chart's: centred under the first day,
    // or further left where the next date would touch it.
    int pickerLeft() const
    {
        // The picker is centred under point 0 unless that would leave it within kGap of the first
        // date label. Say the picker is 100 wide, point 0 is at x 0 and the first label starts at
        // 40: centring gives -50, the gap rule gives 40 - 6 - 100 = -66, and the smaller value,
        // -66, wins.
        const int width = m_picker->sizeHint().width();
        const int firstDate = chartPoint(1, 0).x() - m_labels[0]->sizeHint().width() / 2;
        return std::min(chartPoint(0, 0).x() - width / 2, firstDate - kGap - width);
    }
    // This is how far the picker reaches left of the chart's edge, or 0 when it stays inside.
    int overhang() const { return std::max(0, -pickerLeft()); }

    QDateEdit *m_picker;
    std::array<QLabel *, 6> m_labels;
};

// The display fields are set read-only; recompute is the only thing that fills them.
QLineEdit *readOnlyField(QWidget *parent, QAnyStringView name, const QString &accessibleName,
                         const QStringList &longest)
{
    QLineEdit *e = ui::lineEditFor(parent, name, accessibleName, longest);
    e->setReadOnly(true);
    return e;
}

// A box with the caption the behaviour gives, around its fields.
QGroupBox *fieldBox(QWidget *parent, QAnyStringView name, const QString &title,
                    std::initializer_list<QWidget *> fields)
{
    QGroupBox *box = ui::groupBox(parent, name, title);
    auto *layout = new QHBoxLayout(box);
    for (QWidget *f : fields) {
        f->setParent(box);
        layout->addWidget(f);
    }
    return box;
}

// Object names count people from 1, so "birth" for person 0 becomes "birth1".
QByteArray numbered(const char *name, int person)
{
    return QByteArray(name) + QByteArray::number(person + 1);
}

QString columnName(int person)
{
    // Person 0's column is captioned for the thick lines, and every other person's for the thin
    // ones.
    return person == 0 ? QStringLiteral("Толстые линии") : QStringLiteral("Тонкие линии");
}

} // namespace

BiorhythmsWindow::BiorhythmsWindow(const BiorhythmDates &dates, QDate today,
                                   const FormatSettings &display, Save save,
                                   std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_display(display), m_save(std::move(save)),
      m_chart(newChartImage())
{
    setWindowTitle(QStringLiteral("Биоритмы"));
    // The dialog flag is set on top of whatever flags ToolWindow already set.
    setWindowFlag(Qt::Dialog, true);
    auto *layout = new QVBoxLayout(this);

    // Top row: both birth dates, with the ways of copying the first; made in
    // the order Tab visits them.
    auto *top = new QHBoxLayout;
    // Each person's picker is named and described by its column, e.g. "birth1" for the thick
    // lines.
    const auto birthPicker = [this](int person) {
        return ui::dateEdit(this, numbered("birth", person),
                            QStringLiteral("Дата рождения (%1)").arg(columnName(person).toLower()));
    };
    m_columns[0].birth = birthPicker(0);
    top->addWidget(ui::buddyLabel(QStringLiteral("Дата рождения:"), m_columns[0].birth, this));
    top->addWidget(m_columns[0].birth);
    m_copy = ui::button(this, "copy", QStringLiteral("==>"));
    m_copy->setAccessibleDescription(QStringLiteral("Скопировать дату рождения второму человеку"));
    top->addWidget(m_copy);
    m_link = ui::checkBox(this, "link", QStringLiteral("Связать ->"));
    top->addWidget(m_link);
    m_columns[1].birth = birthPicker(1);
    top->addWidget(m_columns[1].birth);
    top->addStretch(1);
    layout->addLayout(top);

    auto *columns = new QHBoxLayout;
    columns->addWidget(makeColumn(0));
    columns->addWidget(makeColumn(1));
    layout->addLayout(columns);
    layout->addWidget(makeChartBox());

    // Stored dates go in before any signal is connected, so loading them starts no recompute. The
    // single recompute comes at the end of the constructor.
    for (int person = 0; person < kPeople; ++person) {
        Column &c = m_columns[person];
        {
            const QSignalBlocker block(c.birth);
            c.birth->setDate(dates.birth[person]);
        }
        connect(c.birth, &QDateEdit::dateChanged, this, &BiorhythmsWindow::birthChanged);
        for (int slot = 0; slot < kMemorySlots; ++slot) {
            setSlotCaption(person, slot, dates.memory[person][slot]);
            // Each lambda captures its own person and slot by value, so every button keeps the
            // slot it was made for.
            connect(c.memory[slot], &QPushButton::clicked, this,
                    [this, person, slot] { recallSlot(person, slot); });
            // Remember takes the birth date as it stands when clicked and writes it into the
            // memory button's caption.
            connect(c.remember[slot], &QPushButton::clicked, this, [this, person, slot] {
                setSlotCaption(person, slot, m_columns[person].birth->date());
            });
        }
    }
    // The link box is set before the copy and date signals are connected, so restoring it copies
    // nothing.
    m_link->setChecked(dates.linked);
    // The chart always opens on today; unlike the birth dates, the chart date is not kept.
    m_chartDate->setDate(today);

    // The copy is blocked so birthChanged runs only once. Without the blocker, setDate would fire
    // birthChanged itself and then again below, recomputing twice.
    connect(m_copy, &QPushButton::clicked, this, [this] {
        {
            const QSignalBlocker block(m_columns[1].birth);
            m_columns[1].birth->setDate(m_columns[0].birth->date());
        }
        birthChanged();
    });
    connect(m_chartDate, &QDateEdit::dateChanged, this, &BiorhythmsWindow::recompute);
    connect(m_refined, &QCheckBox::toggled, this, &BiorhythmsWindow::recompute);
    // showHelp is captured by value, because the constructor's parameter goes out of scope once
    // the constructor returns.
    connect(m_help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });

    // The chart and fields are filled before adjustSize, so the window is sized to its real texts.
    recompute();
    adjustSize();
    ui::centreOnScreen(this);
}

QWidget *BiorhythmsWindow::makeColumn(int person)
{
    auto *w = new QWidget(this);
    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    Column &c = m_columns[person];
    // This is the suffix for accessible names, e.g. " (толстые линии)" for person 0.
    const QString whose = QStringLiteral(" (%1)").arg(columnName(person).toLower());
    const auto field = [&](const char *name, const QString &caption, const QStringList &longest) {
        return readOnlyField(w, numbered(name, person), caption + whose, longest);
    };
    c.year = field("year", QStringLiteral("Год"), {QStringLiteral("Не високосный")});
    c.zodiac = field("zodiac", QStringLiteral("По Зодиаку"), {QStringLiteral("Близнецы (Воздух)")});
    c.druid = field("druid", QStringLiteral("По гороскопу друидов"), {QStringLiteral("Маслина")});
    c.chineseColour = field("chineseColour", QStringLiteral("Цвет по китайскому календарю"),
                            {QStringLiteral("Зелёного(ой)")});
    c.chineseAnimal = field("chineseAnimal", QStringLiteral("Животное по китайскому календарю"),
                            {QStringLiteral("Обезьяны")});
    c.yearsLived = field("yearsLived", QStringLiteral("Лет прожито"), {QStringLiteral("-999,99")});
    c.daysLived = field("daysLived", QStringLiteral("Дней прожито"), {QStringLiteral("-999999")});

    grid->addWidget(fieldBox(w, numbered("yearGroup", person), QStringLiteral("Год"), {c.year}), 0,
                    0);
    grid->addWidget(
        fieldBox(w, numbered("zodiacGroup", person), QStringLiteral("По Зодиаку "), {c.zodiac}), 0,
        1);
    grid->addWidget(fieldBox(w, numbered("druidGroup", person),
                             QStringLiteral("По гороскопу друидов"), {c.druid}),
                    1, 0);
    grid->addWidget(fieldBox(w, numbered("chineseGroup", person),
                             QStringLiteral("По китайскому календарю"),
                             {c.chineseColour, c.chineseAnimal}),
                    1, 1);
    grid->addWidget(fieldBox(w, numbered("yearsLivedGroup", person), QStringLiteral("Лет прожито"),
                             {c.yearsLived}),
                    2, 0);
    grid->addWidget(fieldBox(w, numbered("daysLivedGroup", person), QStringLiteral("Дней прожито"),
                             {c.daysLived}),
                    2, 1);

    auto *caption =
        ui::named(new QLabel(columnName(person), w), numbered("lines", person), columnName(person));
    // Person 0's caption is bold, matching its thick lines on the chart.
    if (person == 0) {
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
    }
    grid->addWidget(caption, 3, 0, 1, 2);

    QGroupBox *memory = ui::groupBox(w, numbered("memoryGroup", person), QStringLiteral("Память"));
    auto *slotGrid = new QGridLayout(memory);
    for (int slot = 0; slot < kMemorySlots; ++slot) {
        // The suffix is person then slot, both counted from 1: person 1, slot 2 gives "memory23"
        // and "remember23".
        const QByteArray suffix = QByteArray::number(person + 1) + QByteArray::number(slot + 1);
        // Named by their captions like every button; which slot is which
        // the description says.
        c.memory[slot] = ui::button(memory, "memory" + suffix, QString());
        c.memory[slot]->setAccessibleDescription(
            QStringLiteral("Память %1%2").arg(slot + 1).arg(whose));
        c.remember[slot] = ui::button(memory, "remember" + suffix, QStringLiteral("Запомнить"));
        c.remember[slot]->setAccessibleDescription(
            QStringLiteral("Запомнить в память %1%2").arg(slot + 1).arg(whose));
        // Each slot is a column in the grid, with its date button above its remember button.
        slotGrid->addWidget(c.memory[slot], 0, slot);
        slotGrid->addWidget(c.remember[slot], 1, slot);
    }
    grid->addWidget(memory, 4, 0, 1, 2);
    return w;
}

QWidget *BiorhythmsWindow::makeChartBox()
{
    QGroupBox *box = ui::groupBox(this, "biorhythmsGroup", QStringLiteral("Биоритмы"));
    auto *layout = new QVBoxLayout(box);

    auto *legend = new QHBoxLayout;
    for (Rhythm rhythm : kRhythms) {
        // The colour is zero-padded to six hex digits, e.g. 0x0000ff gives "#0000ff".
        const QString name = rhythmName(rhythm);
        auto *l = ui::named(new QLabel(name, box),
                            QByteArray("legend") + QByteArray::number(int(rhythm) + 1), name);
        // The legend keeps the curves' colours under any skin.
        // On white, as on the chart, so the blue stays readable on dark skins.
        l->setStyleSheet(QStringLiteral("color: #%1; background-color: #ffffff; padding: 1px 4px;")
                             .arg(rhythmColour(rhythm), 6, 16, QLatin1Char('0')));
        legend->addWidget(l);
        legend->addSpacing(12);
    }
    legend->addStretch(1);
    m_refined = ui::checkBox(box, "refined", QStringLiteral("Уточненные"));
    legend->addWidget(m_refined);
    legend->addSpacing(12);
    m_help = ui::button(box, "help", QStringLiteral("Help"));
    legend->addWidget(m_help);
    layout->addLayout(legend);

    m_chartView = ui::named(new QLabel(box), "chart", QStringLiteral("График биоритмов"));
    // The label is fixed to the image's size, so the pixmap is shown unscaled, pixel for pixel.
    m_chartView->setFixedSize(kChartWidth, kChartHeight);
    layout->addWidget(m_chartView, 0, Qt::AlignHCenter);

    m_chartDate = ui::dateEdit(box, "chartDate", QStringLiteral("Дата графика"));
    // The picker uses its locale's short date format, which keeps it narrow enough for the date
    // row.
    m_chartDate->setDisplayFormat(m_chartDate->locale().dateFormat(QLocale::ShortFormat));
    for (int day = 1; day < kChartDays; ++day)
        m_dateLabels[day - 1] = ui::named(new QLabel(box), "date" + QByteArray::number(day),
                                          QStringLiteral("Дата графика + %1").arg(day));
    // The row reparents the picker and the labels, so this layout only holds the row itself.
    auto *row = new ChartDateRow(m_chartDate, m_dateLabels, box);
    layout->addWidget(row, 0, Qt::AlignHCenter);
    return box;
}

void BiorhythmsWindow::setSlotCaption(int person, int slot, QDate date)
{
    // The caption is written with m_display, the same settings that recallSlot and dates() parse
    // it with, so it reads back as the same date.
    QPushButton *b = m_columns[person].memory[slot];
    b->setText(dateToStr(toTDateTime(date), m_display));
    b->setAccessibleName(b->text());
}

void BiorhythmsWindow::birthChanged()
{
    // While linked, the second person follows the first, whoever changed.
    if (m_link->isChecked()) {
        // The blocker keeps this setDate from calling birthChanged again. That matters while
        // linked: if the second person edits their date, it is put back to the first person's.
        const QSignalBlocker block(m_columns[1].birth);
        m_columns[1].birth->setDate(m_columns[0].birth->date());
    }
    recompute();
}

void BiorhythmsWindow::recallSlot(int person, int slot)
{
    // A caption that does not parse as a date, such as an empty one, leaves the birth date as it
    // is.
    const std::optional<TDateTime> d = parseDate(m_columns[person].memory[slot]->text(), m_display);
    if (!d)
        return;
    {
        const QSignalBlocker block(m_columns[person].birth);
        m_columns[person].birth->setDate(tDateTimeDate(*d));
    }
    // Going through birthChanged applies the link. If slot recall sets person 1 while linked, that
    // date is at once replaced by person 0's.
    birthChanged();
}

void BiorhythmsWindow::recompute()
{
    // Both passes and all the readings use this one chart date.
    const QDate chart = m_chartDate->date();
    const bool refined = m_refined->isChecked();
    // daysTo counts from birth to chart date, e.g. 10 for a birth on 1 Jan and a chart on 11 Jan,
    // and it is negative when the chart date comes before the birth. m_chart is reused between
    // calls and is wiped only by a pass with clearFirst. Person 0 is painted first and person 1 on
    // top.
    for (int person = 0; person < kPeople; ++person)
        paintChartPass(m_chart, chartPass(m_columns[person].birth->date().daysTo(chart), refined,
                                          person == 0));
    // The pixmap is a copy made after both passes, so the view never shows a half-painted chart.
    m_chartView->setPixmap(QPixmap::fromImage(m_chart));
    // Label day - 1 shows the chart date plus day, for the points after the first.
    for (int day = 1; day < kChartDays; ++day)
        m_dateLabels[day - 1]->setText(dateToStr(toTDateTime(chart.addDays(day)), m_display));

    for (int person = 0; person < kPeople; ++person) {
        Column &c = m_columns[person];
        // The decimal separator from the display settings goes into the readings, such as years
        // lived.
        const PersonReading r = readPerson(c.birth->date(), chart, m_display.decimalSeparator);
        c.year->setText(r.year);
        c.zodiac->setText(r.zodiac);
        c.druid->setText(r.druid);
        c.chineseColour->setText(r.chineseColour);
        c.chineseAnimal->setText(r.chineseAnimal);
        c.yearsLived->setText(r.yearsLived);
        c.daysLived->setText(r.daysLived);
    }
}

BiorhythmDates BiorhythmsWindow::dates() const
{
    BiorhythmDates d;
    for (int person = 0; person < kPeople; ++person) {
        d.birth[person] = m_columns[person].birth->date();
        for (int slot = 0; slot < kMemorySlots; ++slot) {
            const std::optional<TDateTime> t =
                parseDate(m_columns[person].memory[slot]->text(), m_display);
            // A slot whose caption does not parse is stored as kDefaultBirthDate.
            d.memory[person][slot] = t ? tDateTimeDate(*t) : kDefaultBirthDate;
        }
    }
    d.linked = m_link->isChecked();
    return d;
}

void BiorhythmsWindow::closeEvent(QCloseEvent *event)
{
    // The dates are read while the widgets still exist, before the base class closes the window.
    m_save(dates());
    ToolWindow::closeEvent(event);
}

} // namespace vremix::almanac
