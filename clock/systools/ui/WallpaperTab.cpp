/*
 * Builds the wallpaper tab over a WallpaperChanger: a list of picture paths, a preview, two folder
 * boxes and the placement and change settings. The constructor shows the changer's settings and
 * stored list, and takeOver writes the page's settings back through apply. List edits stay in the
 * widget until saveList hands entries() to the changer. addFiles trims its additions to fit
 * kMaxWallpapers, while addFolder passes the remaining room to the folder search. Folder scans and
 * preview decoding run off the UI thread and report back through callbacks, guarded by a busy flag
 * and a serial number.
 */
#include "clock/systools/ui/WallpaperTab.h"

#include "clock/systools/logic/WallpaperChanger.h"
#include "clock/systools/logic/WallpaperFolders.h"
#include "common/ui/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace vremix::systools {

namespace {

// One minute in milliseconds, for converting between the spin box's minutes and the settings'
// intervalMs.
constexpr int kMinuteMs = 60000;
const QSize kPreviewSize(240, 180);

// A folder box: the path and a button that opens the folder dialog.
QLineEdit *folderBox(QWidget *parent, QBoxLayout *row, QAnyStringView name, const QString &caption,
                     std::function<void(QLineEdit *)> browse)
{
    QLineEdit *edit = ui::lineEdit(parent, name, caption);
    auto *pick = ui::named(new QToolButton(parent), name.toString() + QStringLiteral("Browse"),
                           QStringLiteral("Выбрать папку"));
    pick->setText(QStringLiteral("..."));
    // browse receives the edit, so one lambda serves both folder boxes.
    QObject::connect(pick, &QToolButton::clicked, parent, [edit, browse] { browse(edit); });
    row->addWidget(edit, 1);
    row->addWidget(pick);
    return edit;
}

} // namespace

QString WallpaperTab::fileFilter()
{
    return QStringLiteral(
        "All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg *.jpeg);;Bitmaps (*.bmp)");
}

WallpaperTab::Dialogs WallpaperTab::systemDialogs()
{
    Dialogs d;
    d.chooseFiles = [](QWidget *parent) {
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), fileFilter());
    };
    d.chooseFolder = [](QWidget *parent, const QString &start) {
        return QFileDialog::getExistingDirectory(parent, QString(), start);
    };
    return d;
}

WallpaperTab::WallpaperTab(WallpaperChanger &changer, Dialogs dialogs, QWidget *parent)
    : QWidget(parent), m_changer(changer), m_dialogs(std::move(dialogs))
{
    // If either dialog is missing, both are replaced with the system ones, so a half-filled
    // Dialogs is never kept.
    if (!m_dialogs.chooseFiles || !m_dialogs.chooseFolder)
        m_dialogs = systemDialogs();
    // The dialog starts at the box's current text; a cancel returns empty and leaves the text
    // alone, and a choice is stored with native separators.
    auto browse = [this](QLineEdit *edit) {
        const QString folder = m_dialogs.chooseFolder(this, edit->text());
        if (!folder.isEmpty())
            edit->setText(QDir::toNativeSeparators(folder));
    };

    // The list and what acts on it.
    m_list = ui::named(new QListWidget(this), "wallpapers", QStringLiteral("Список обоев"));
    m_total = ui::named(new QLabel(this), "total", QStringLiteral("Всего в списке"));
    QPushButton *addFiles = ui::button(this, "addFiles", QStringLiteral("Добавить файлы"));
    QPushButton *remove = ui::button(this, "remove", QStringLiteral("Удалить запись"));
    QPushButton *clear = ui::button(this, "clear", QStringLiteral("Очистить список"));
    QPushButton *save = ui::button(this, "saveList", QStringLiteral("Сохранить список"));
    QPushButton *set = ui::button(this, "setWallpaper", QStringLiteral("Установить как обои"));
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(m_list, 1);
    listColumn->addWidget(m_total);
    auto *listButtons = new QGridLayout;
    listButtons->addWidget(addFiles, 0, 0);
    listButtons->addWidget(remove, 0, 1);
    listButtons->addWidget(clear, 1, 0);
    listButtons->addWidget(save, 1, 1);
    listButtons->addWidget(set, 2, 0, 1, 2);
    listColumn->addLayout(listButtons);

    QGroupBox *previewBox = ui::groupBox(this, "previewBox", QStringLiteral("Предпросмотр"));
    m_preview = ui::named(new QLabel(previewBox), "preview", QStringLiteral("Предпросмотр"));
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(previewBox))->addWidget(m_preview);

    QGroupBox *active = ui::groupBox(this, "activeFolderBox", QStringLiteral("Активная папка"));
    auto *activeLayout = new QVBoxLayout(active);
    m_activeOn = ui::checkBox(active, "activeFolderOn",
                              QStringLiteral("Обновлять список из неё при старте"));
    auto *activeRow = new QHBoxLayout;
    m_activeFolder =
        folderBox(active, activeRow, "activeFolder", QStringLiteral("Активная папка"), browse);
    activeLayout->addWidget(m_activeOn);
    activeLayout->addLayout(activeRow);

    QGroupBox *addBox = ui::groupBox(this, "addFolderBox", QStringLiteral("Добавить папку"));
    auto *addLayout = new QVBoxLayout(addBox);
    auto *addRow = new QHBoxLayout;
    m_addFolder = folderBox(addBox, addRow, "addFolder", QStringLiteral("Добавить папку"), browse);
    addLayout->addLayout(addRow);
    auto *addRow2 = new QHBoxLayout;
    m_subfolders = ui::checkBox(addBox, "subfolders", QStringLiteral("С \nподпапками"));
    m_subfolders->setChecked(true);
    m_add = ui::button(addBox, "addFolderButton", QStringLiteral("Добавить"));
    addRow2->addWidget(m_subfolders);
    addRow2->addStretch(1);
    addRow2->addWidget(m_add);
    addLayout->addLayout(addRow2);

    QGroupBox *placement = ui::groupBox(this, "placement", QStringLiteral("Позиция обоев"));
    auto *placementLayout = new QHBoxLayout(placement);
    m_centre = ui::named(new QRadioButton(QStringLiteral("По центру"), placement), "centre",
                         QStringLiteral("По центру"));
    m_tile = ui::named(new QRadioButton(QStringLiteral("Замостить"), placement), "tile",
                       QStringLiteral("Замостить"));
    m_stretch = ui::named(new QRadioButton(QStringLiteral("Растянуть"), placement), "stretch",
                          QStringLiteral("Растянуть"));
    // The ids 0, 1 and 2 are the placement values that showSettings and takeOver use, and the
    // group makes the three buttons exclusive.
    auto *group = new QButtonGroup(placement);
    group->addButton(m_centre, 0);
    group->addButton(m_tile, 1);
    group->addButton(m_stretch, 2);
    placementLayout->addWidget(m_centre);
    placementLayout->addWidget(m_tile);
    placementLayout->addWidget(m_stretch);

    QGroupBox *changes = ui::groupBox(this, "changes", QStringLiteral("Меняем обои"));
    auto *changesLayout = new QGridLayout(changes);
    m_atStart = ui::checkBox(changes, "atStart", QStringLiteral("При старте"));
    m_every = ui::checkBox(changes, "every", QStringLiteral("Каждые "));
    m_minutes = ui::named(new QSpinBox(changes), "minutes", QStringLiteral("Минуты"));
    // Minutes x 60000 must fit the timer's period.
    m_minutes->setRange(0, std::numeric_limits<int>::max() / kMinuteMs);
    m_inOrder = ui::checkBox(changes, "inOrder", QStringLiteral("По порядку"));
    m_keepSize = ui::checkBox(changes, "keepSize", QStringLiteral("Не менять размер"));
    m_last = ui::named(new QSpinBox(changes), "last", QStringLiteral("Последние обои"));
    // The range reaches one below -kMaxWallpapers, so negative values from the settings are shown
    // without being clamped.
    m_last->setRange(-kMaxWallpapers - 1, kMaxWallpapers);
    auto *everyRow = new QHBoxLayout;
    everyRow->addWidget(m_every);
    everyRow->addWidget(m_minutes);
    everyRow->addWidget(new QLabel(QStringLiteral("минут."), changes));
    everyRow->addStretch(1);
    changesLayout->addWidget(m_atStart, 0, 0);
    changesLayout->addLayout(everyRow, 1, 0);
    changesLayout->addWidget(m_inOrder, 2, 0);
    changesLayout->addWidget(m_keepSize, 3, 0);
    auto *lastRow = new QHBoxLayout;
    lastRow->addWidget(ui::buddyLabel(QStringLiteral("Последние обои"), m_last, changes));
    lastRow->addWidget(m_last);
    lastRow->addStretch(1);
    changesLayout->addLayout(lastRow, 4, 0);

    // The placement and the changes sit under the list, side by side, so the
    // tab stays low enough for a 768-pixel screen.
    auto *settingsRow = new QHBoxLayout;
    auto *placementColumn = new QVBoxLayout;
    placementColumn->addWidget(placement);
    placementColumn->addStretch(1);
    settingsRow->addLayout(placementColumn);
    settingsRow->addWidget(changes);
    listColumn->addLayout(settingsRow);
    auto *right = new QVBoxLayout;
    right->addWidget(previewBox, 0, Qt::AlignHCenter);
    right->addWidget(active);
    right->addWidget(addBox);
    right->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(right);

    connect(m_add, &QPushButton::clicked, this, &WallpaperTab::addFolder);
    connect(addFiles, &QPushButton::clicked, this, &WallpaperTab::addFiles);
    connect(remove, &QPushButton::clicked, this, &WallpaperTab::removeEntry);
    connect(clear, &QPushButton::clicked, this, &WallpaperTab::clearList);
    connect(save, &QPushButton::clicked, this, &WallpaperTab::saveList);
    connect(set, &QPushButton::clicked, this, &WallpaperTab::setAsWallpaper);
    connect(m_list, &QListWidget::currentRowChanged, this, &WallpaperTab::showPreview);

    showSettings(m_changer.settings());
    m_list->addItems(m_changer.readList());
    updateTotal();
}

void WallpaperTab::showSettings(const WallpaperSettings &s)
{
    m_atStart->setChecked(s.atStart);
    m_every->setChecked(s.autoChange);
    // The interval is truncated to whole minutes: 90000 ms shows as 1, and takeOver then writes
    // 60000 back.
    m_minutes->setValue(s.intervalMs / kMinuteMs);
    m_inOrder->setChecked(s.inOrder);
    m_keepSize->setChecked(s.keepSize);
    m_last->setValue(s.last);
    // Since no button was checked beforehand, a placement outside 0–2 leaves all three clear.
    m_centre->setChecked(s.placement == 0);
    m_tile->setChecked(s.placement == 1);
    m_stretch->setChecked(s.placement == 2);
    m_activeOn->setChecked(s.activeFolder);
    m_activeFolder->setText(s.folder);
}

void WallpaperTab::takeOver()
{
    // Starts from the changer's current settings, so fields the page does not show are kept.
    WallpaperSettings s = m_changer.settings();
    s.atStart = m_atStart->isChecked();
    s.autoChange = m_every->isChecked();
    s.intervalMs = m_minutes->value() * kMinuteMs;
    s.inOrder = m_inOrder->isChecked();
    s.last = m_last->value();
    // A placement the file held that the page has no button for stays.
    if (m_centre->isChecked())
        s.placement = 0;
    else if (m_tile->isChecked())
        s.placement = 1;
    else if (m_stretch->isChecked())
        s.placement = 2;
    s.activeFolder = m_activeOn->isChecked();
    s.folder = m_activeFolder->text();
    s.keepSize = m_keepSize->isChecked();
    m_changer.apply(s);
    m_changer.reloadTotal();
}

QStringList WallpaperTab::entries() const
{
    QStringList all;
    for (int i = 0; i < m_list->count(); ++i)
        all.append(m_list->item(i)->text());
    return all;
}

void WallpaperTab::updateTotal()
{
    m_total->setText(QStringLiteral("Всего в списке: %1").arg(m_list->count()));
}

void WallpaperTab::addFolder()
{
    const QString folder = m_addFolder->text().trimmed();
    // Room is how many more entries fit; zero or less means the list is full and the click does
    // nothing.
    const int room = kMaxWallpapers - m_list->count();
    // m_adding ignores a second click while a scan runs, in addition to the disabled button.
    if (folder.isEmpty() || m_adding || room <= 0)
        return;
    // A deep folder takes a while: the window stays usable meanwhile.
    m_adding = true;
    m_add->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // The callback undoes the busy state; until it runs, m_adding stays true and the Add button
    // stays disabled.
    findWallpapersLater(folder, m_subfolders->isChecked(), room, this,
                        [this](const QStringList &found) {
                            m_list->addItems(found);
                            m_adding = false;
                            m_add->setEnabled(true);
                            unsetCursor();
                            updateTotal();
                            // Reports how many paths this scan added.
                            emit folderAdded(int(found.size()));
                        });
}

void WallpaperTab::addFiles()
{
    QStringList files = m_dialogs.chooseFiles(this);
    const int room = kMaxWallpapers - m_list->count();
    // Extra files are dropped from the end: with room 3 and five chosen, the first three are kept;
    // a list already over the cap gives a negative room, and max makes that mid(0, 0), adding
    // none.
    if (files.size() > room)
        files = files.mid(0, std::max(room, 0));
    m_list->addItems(files);
    updateTotal();
}

void WallpaperTab::removeEntry()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem only detaches the item from the list, so it is deleted here.
    delete m_list->takeItem(row);
    updateTotal();
}

void WallpaperTab::clearList()
{
    m_list->clear();
    updateTotal();
}

void WallpaperTab::saveList()
{
    m_changer.saveList(entries());
}

void WallpaperTab::setAsWallpaper()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // The chosen row also goes into the "Последние обои" box, but it reaches the changer's
    // settings only through takeOver.
    m_last->setValue(row);
    // Uses the same rule as takeOver: the stored placement is kept when no button is checked.
    int placement = m_changer.settings().placement;
    if (m_centre->isChecked())
        placement = 0;
    else if (m_tile->isChecked())
        placement = 1;
    else if (m_stretch->isChecked())
        placement = 2;
    m_changer.setPicture(m_list->item(row)->text(), placement, m_keepSize->isChecked());
}

void WallpaperTab::showPreview()
{
    // Each call bumps the serial, so a decode that finishes after a newer selection sees a
    // different serial and is dropped; only the latest selection is shown.
    const int serial = ++m_previewSerial;
    m_preview->clear();
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const QString path = m_list->item(row)->text();
    const PictureKind kind = pictureKind(path);
    // Paths that pictureKind rejects leave the preview empty and emit no previewShown.
    if (kind == PictureKind::None)
        return;
    // Decoded on a worker thread; JPEG decodes straight at the small size.
    QPointer<WallpaperTab> guard(this);
    // The frame size is captured here, so the worker thread never touches the widget.
    const QSize frame = m_preview->size();
    QThreadPool::globalInstance()->start([guard, serial, path, kind, frame] {
        QImageReader reader(path, kind == PictureKind::Jpeg ? QByteArrayLiteral("jpeg")
                                                            : QByteArrayLiteral("bmp"));
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // Scales to fit the frame from the header size: 1600×1200 becomes 240×180, and 1000×2000
        // becomes 90×180; with an invalid size the picture decodes at full size.
        if (size.isValid())
            reader.setScaledSize(size.scaled(frame, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, serial, image] {
                // guard is null once the tab has been deleted, and a serial mismatch means a newer
                // selection has taken over.
                if (!guard || guard->m_previewSerial != serial)
                    return;
                // A failed decode leaves the preview clear but still emits previewShown.
                if (!image.isNull())
                    guard->m_preview->setPixmap(QPixmap::fromImage(image));
                emit guard->previewShown();
            },
            Qt::QueuedConnection);
    });
}

} // namespace vremix::systools
