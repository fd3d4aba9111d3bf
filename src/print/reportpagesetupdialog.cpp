/*
 * Presents a ReportPageSetup as a fixed-size form: a combo of four paper sizes carrying each
 * PageSizeId as item data, two orientation radio buttons and four margin spin boxes. The
 * constructor loads them from the setup passed in, and pageSetup() reads them back into a new one.
 * Every control is created as a child of the dialog, so Qt deletes them with it.
 */
#include "print/reportpagesetupdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

ReportPageSetupDialog::ReportPageSetupDialog(const ReportPageSetup& setup, QWidget* parent)
    : QDialog(parent), m_paper(new QComboBox(this)), m_portrait(new QRadioButton(QStringLiteral("縦"), this)),
      m_landscape(new QRadioButton(QStringLiteral("横"), this))
{
    setWindowTitle(QStringLiteral("ページ設定"));
    auto* layout = new QFormLayout(this);
    // A dialog of fixed size: resizable, it would carry the window frame's resize strip under
    // its buttons and gain nothing from it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_paper->setObjectName(QStringLiteral("paper"));
    // Each item stores its PageSizeId as int data; pageSetup converts it back.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::B5, QPageSize::Letter})
        m_paper->addItem(QPageSize::name(id), int(id));
    // findData returns -1 for a paper not offered here, and max(0) then selects the first item,
    // A4.
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(int(setup.paper))));
    layout->addRow(QStringLiteral("用紙サイズ"), m_paper);

    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape->setObjectName(QStringLiteral("landscape"));
    (setup.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    layout->addRow(QStringLiteral("印刷の向き"), orientation);

    m_left = addMargin("left", setup.marginsMm.left());
    m_top = addMargin("top", setup.marginsMm.top());
    m_right = addMargin("right", setup.marginsMm.right());
    m_bottom = addMargin("bottom", setup.marginsMm.bottom());
    layout->addRow(QStringLiteral("左余白 (mm)"), m_left);
    layout->addRow(QStringLiteral("上余白 (mm)"), m_top);
    layout->addRow(QStringLiteral("右余白 (mm)"), m_right);
    layout->addRow(QStringLiteral("下余白 (mm)"), m_bottom);

    auto* buttons = new QDialogButtonBox(this);
    // The default button makes Enter accept the dialog.
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

QDoubleSpinBox* ReportPageSetupDialog::addMargin(const char* name, double value)
{
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    // Values outside 0–100 mm are clamped by setValue (120 shows as 100), and one decimal rounds
    // 12.34 to 12.3.
    box->setRange(0, 100);
    box->setDecimals(1);
    box->setValue(value);
    return box;
}

ReportPageSetup ReportPageSetupDialog::pageSetup() const
{
    ReportPageSetup setup;
    // Relies on the item data written in the constructor, so the combo must always have a current
    // item.
    setup.paper = QPageSize::PageSizeId(m_paper->currentData().toInt());
    setup.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    setup.marginsMm = QMarginsF(m_left->value(), m_top->value(), m_right->value(), m_bottom->value());
    return setup;
}
