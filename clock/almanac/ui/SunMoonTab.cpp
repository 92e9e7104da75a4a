/*
 * Builds the Sun and Moon page: five fields for latitude, longitude and the time-zone difference,
 * a date, a read-only box for the Sun, and three moon dates with a lunar-day slider. compute reads
 * the fields through location and turns them into an observer using the given decimal separator.
 * It then fills the Sun box and the moon widgets. A conversion error shows a message and leaves
 * the earlier results. m_fields is filled in makePlace, so the constructor calls it before setting
 * or connecting the fields.
 */
#include "clock/almanac/ui/SunMoonTab.h"

#include "clock/almanac/logic/SunMoon.h"
#include "clock/core/logic/ClockApp.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace vremix::almanac {
namespace {

// Degrees and minutes of latitude or longitude under one title.
QGroupBox *angleBox(QWidget *parent, const char *name, const QString &title, QLineEdit *&degrees,
                    QLineEdit *&minutes)
{
    // degrees and minutes are written through references, which lets the caller fill its m_fields
    // slots. Both fields are sized for "-180,0000", and "latitude" names them latitudeDegrees and
    // latitudeMinutes.
    QGroupBox *box = ui::groupBox(parent, name, title);
    const QStringList widest = {QStringLiteral("-180,0000")};
    degrees = ui::lineEditFor(box, QByteArray(name) + "Degrees",
                              title + QStringLiteral(", градусы"), widest);
    minutes = ui::lineEditFor(box, QByteArray(name) + "Minutes", title + QStringLiteral(", минуты"),
                              widest);
    auto *form = new QGridLayout(box);
    form->addWidget(ui::buddyLabel(QStringLiteral("Градусы"), degrees, box), 0, 0);
    form->addWidget(degrees, 0, 1);
    form->addWidget(ui::buddyLabel(QStringLiteral("Минуты"), minutes, box), 1, 0);
    form->addWidget(minutes, 1, 1);
    return box;
}

// Stands for "no date yet"; the moon fields show it as a blank.
const QDate kNoDate(100, 1, 1);

} // namespace

SunMoonTab::SunMoonTab(const Location &location, QDate today, QChar decimalSeparator,
                       Prompts &prompts, std::function<void(int)> showHelp, QWidget *parent)
    : QWidget(parent), m_separator(decimalSeparator), m_prompts(prompts)
{
    setObjectName(QStringLiteral("sunMoon"));
    auto *layout = new QVBoxLayout(this);
    // Must come first: it creates m_fields[0..4], m_date, m_compute and m_help, which are used
    // below.
    layout->addWidget(makePlace());

    QGroupBox *sunBox = ui::groupBox(this, "sunGroup", QStringLiteral("Солнце"));
    m_sun = ui::named(new QPlainTextEdit(sunBox), "sun", QStringLiteral("Солнце"));
    m_sun->setReadOnly(true);
    m_sun->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    font.setBold(true);
    font.setItalic(true);
    m_sun->setFont(font);
    // Room for the three lines without a scroll bar.
    const QFontMetrics fm(font);
    // Three lines plus the frame and 6 pixels on each side. A 23-pixel spacing with frame 1 gives
    // 69 + 14 = 83.
    m_sun->setMinimumHeight(fm.lineSpacing() * 3 + 2 * (m_sun->frameWidth() + 6));
    // Wide enough for the longest sample line plus the frame and 8 pixels on each side.
    m_sun->setMinimumWidth(
        fm.horizontalAdvance(QStringLiteral("Время восхода солнца 23 ч. 59 мин.")) +
        2 * (m_sun->frameWidth() + 8));
    auto *sunLayout = new QVBoxLayout(sunBox);
    sunLayout->addWidget(m_sun);
    layout->addWidget(sunBox, 1);
    layout->addWidget(makeMoon());

    // Slots 0 and 1 are latitude degrees and minutes, 2 and 3 longitude, 4 the zone, matching
    // location().
    m_fields[0]->setText(location.latitudeDegrees);
    m_fields[1]->setText(location.latitudeMinutes);
    m_fields[2]->setText(location.longitudeDegrees);
    m_fields[3]->setText(location.longitudeMinutes);
    m_fields[4]->setText(location.zone);
    m_date->setDate(today);

    // showHelp is copied into the lambda, so the page keeps it after the constructor returns.
    connect(m_help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });
    connect(m_compute, &QPushButton::clicked, this, &SunMoonTab::compute);
    // Enter in any of the five fields computes, the same as the button.
    for (QLineEdit *field : m_fields)
        connect(field, &QLineEdit::returnPressed, this, &SunMoonTab::compute);
}

QWidget *SunMoonTab::makePlace()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    // Zero margins keep the row's boxes aligned with the boxes below it.
    layout->setContentsMargins(0, 0, 0, 0);

    QGroupBox *place = ui::groupBox(row, "placeGroup", QStringLiteral("Координаты места рассчета"));
    auto *placeLayout = new QHBoxLayout(place);
    placeLayout->addWidget(
        angleBox(place, "latitude", QStringLiteral("Широта"), m_fields[0], m_fields[1]));
    placeLayout->addWidget(
        angleBox(place, "longitude", QStringLiteral("Долгота"), m_fields[2], m_fields[3]));
    layout->addWidget(place);

    auto *right = new QVBoxLayout;
    QGroupBox *dateBox = ui::groupBox(row, "dateGroup", QStringLiteral("Дата"));
    m_date = ui::dateEdit(dateBox, "date", QStringLiteral("Дата"));
    (new QVBoxLayout(dateBox))->addWidget(m_date);
    right->addWidget(dateBox);

    QGroupBox *zoneBox = ui::groupBox(row, "zoneGroup", QStringLiteral("Разница с Гринвичем"));
    // Sized for "-12,75", the widest zone text expected.
    m_fields[4] = ui::lineEditFor(zoneBox, "zone", QStringLiteral("Разница с Гринвичем"),
                                  {QStringLiteral("-12,75")});
    (new QVBoxLayout(zoneBox))->addWidget(m_fields[4]);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(zoneBox, 1);
    m_compute = ui::button(row, "compute", QStringLiteral("Считать"));
    m_help = ui::button(row, "help", QStringLiteral("Help"));
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_compute);
    buttons->addWidget(m_help);
    bottom->addLayout(buttons);
    right->addLayout(bottom);
    layout->addLayout(right, 1);
    return row;
}

QWidget *SunMoonTab::makeMoon()
{
    QGroupBox *box = ui::groupBox(this, "moonGroup", QStringLiteral("Луна"));
    auto *grid = new QGridLayout(box);

    const std::array<const char *, 3> names = {"newMoon", "fullMoon", "nextNewMoon"};
    const std::array<QString, 3> spoken = {QStringLiteral("Новолуние"),
                                           QStringLiteral("Полнолуние"),
                                           QStringLiteral("Следующее новолуние")};
    // The outer fields at the ends, the full moon in the middle.
    auto *dates = new QHBoxLayout;
    // Stretches go only between the fields, so the first and last sit at the ends.
    for (size_t i = 0; i < m_moonDates.size(); ++i) {
        QDateEdit *d = ui::dateEdit(box, names[i], spoken[i]);
        d->setReadOnly(true);
        d->setCalendarPopup(false);
        d->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // Blank until the first "Считать": the lowest date stands for none,
        // far below any the date field can lead to.
        d->setMinimumDate(kNoDate);
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(kNoDate);
        m_moonDates[i] = d;
        if (i > 0)
            dates->addStretch();
        dates->addWidget(d);
    }
    grid->addLayout(dates, 0, 0, 1, 5);

    m_slider = ui::named(new QSlider(Qt::Horizontal, box), "lunarDay",
                         QStringLiteral("Текущий лунный день"));
    // One step per lunar day, so keys and paging both move by one day.
    m_slider->setRange(1, 30);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_slider->setPageStep(1);
    grid->addWidget(m_slider, 1, 0, 1, 5);

    const std::array<QString, 5> captions = {
        QStringLiteral("Новолуние"), QStringLiteral("Первая четверть"),
        QStringLiteral("Полнолуние"), QStringLiteral("Последняя четверть"),
        QStringLiteral("Новолуние")};
    // Five captions in equally stretched columns, the outer two aligned to the edges under the
    // slider's ends.
    const std::array<Qt::Alignment, 5> align = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter,
                                                Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(captions[size_t(i)], box);
        grid->addWidget(label, 2, i, align[size_t(i)]);
        grid->setColumnStretch(i, 1);
    }
    return box;
}

Location SunMoonTab::location() const
{
    return {m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text(), m_fields[3]->text(),
            m_fields[4]->text()};
}

// The Sun lines come first, so a ConvertError from the fields returns before anything changes, and
// both the Sun and Moon keep their last results. The moon depends only on the date.
void SunMoonTab::compute()
{
    const QDate day = m_date->date();
    QStringList lines;
    try {
        lines = sunLines(sunDay(day, observerOf(location(), m_separator)));
    } catch (const ConvertError &e) {
        m_prompts.message(clock::applicationTitle(), e.message(), MessageIcon::Error);
        return;
    }
    m_sun->setPlainText(lines.join(u'\n'));

    const LunarDay moon = lunarDay(day);
    // Outside 1..30 the slider stays at its end; the tip tells the number.
    m_slider->setValue(moon.day);
    // The tooltip is set from moon.day itself, even when the slider had to clamp it.
    m_slider->setToolTip(lunarDayTip(moon.day));
    // Replaces kNoDate, so the blank fields show real dates from the first successful compute
    // onward.
    m_moonDates[0]->setDate(moon.newMoon);
    m_moonDates[1]->setDate(moon.fullMoon);
    m_moonDates[2]->setDate(moon.nextNewMoon);
}

} // namespace vremix::almanac
