/*
 * Paints the button in two steps, first the style's button without a caption and then the caption,
 * word-wrapped, over its contents area.
 */
#include "reports/PanelButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace reports {

PanelButton::PanelButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void PanelButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Emptied so that the style does not draw the caption as well, on a single line beneath the
    // wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 0, -2, 0);
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(),
                         caption, QPalette::ButtonText);
}

}  // namespace reports
