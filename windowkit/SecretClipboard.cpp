/*
 * Puts the text and its password hint into one QMimeData, so that a single setMimeData call
 * publishes both together.
 */
#include "SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void CopySecretText(const QString& text)
{
    if (text.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    // The clipboard owns the data from here on.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
