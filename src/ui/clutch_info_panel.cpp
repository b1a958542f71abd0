/*
 * Lays a framed panel of two centred, word-wrapped labels over a page widget: a bold main text 1.4
 * times the default font size, then a secondary text 12 pixels below it. The panel watches the
 * page's events, so each resize of the page stretches the panel to the page's full rect. showPanel
 * takes both texts and the visibility from a ClutchPanel.
 */
#include "clutch_info_panel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

ClutchInfoPanel::ClutchInfoPanel(QWidget* page) : QFrame(page), m_text(new QLabel(this)), m_secondary(new QLabel(this))
{
    setObjectName(QStringLiteral("clutchInfoPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("clutchInfoText"));
    m_secondary->setObjectName(QStringLiteral("clutchInfoSecondaryText"));
    for (QLabel* label : {m_text, m_secondary}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    QFont big = m_text->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_text->setFont(big);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_text);
    layout->addSpacing(12);
    layout->addWidget(m_secondary);
    layout->addStretch(2);
    // Without this filter the panel would keep the page size it had at construction and stop
    // covering the page once the page grows.
    page->installEventFilter(this);
    setGeometry(page->rect());
    // The panel starts hidden and appears only through showPanel with a visible panel.
    hide();
}

void ClutchInfoPanel::showPanel(const ClutchPanel& panel)
{
    m_text->setText(panel.text);
    m_secondary->setText(panel.secondaryText);
    setVisible(panel.visible);
    // raise() stacks the panel above sibling widgets created after it, so it stays on top of the
    // page's controls.
    if (panel.visible)
        raise();
}

QString ClutchInfoPanel::text() const
{
    return m_text->text();
}

QString ClutchInfoPanel::secondaryText() const
{
    return m_secondary->text();
}

bool ClutchInfoPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, event);
}
