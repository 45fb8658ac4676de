/*
 * Turns the store's messages and errors into text for the user. StoreText fills the translated
 * template, or joins the arguments directly for Pieces, and AppendArg decodes each argument by its
 * kind, calling StoreText again for nested messages.
 */
#include "appkit/ErrorText.h"

#include <QCoreApplication>

#include "appkit/Cp1252.h"
#include "appkit/LocaleText.h"
#include "store/base/Errors.h"

namespace {

void AppendArg(const MessageArg& arg, QString& shown)
{
    switch (arg.What) {
    case MessageArg::Kind::Words:
        shown += FromCp1252(arg.Bytes);
        break;
    case MessageArg::Kind::Path:
        shown += FromPath(arg.Bytes);
        break;
    case MessageArg::Kind::Count:
        // Count arrives as decimal digits; text that is no number becomes 0.
        shown += CountText(QString::fromLatin1(arg.Bytes).toLongLong());
        break;
    case MessageArg::Kind::Inner:
        for (const Message& inner : arg.Inner)
            shown += StoreText(inner);
        break;
    }
}

} // namespace

QString StoreText(const Message& message)
{
    QString shown;
    if (message.Code == MessageCode::Pieces) {
        for (const MessageArg& arg : message.Args)
            AppendArg(arg, shown);
        return shown;
    }
    // Filled in one pass over the template, so an argument holding "%1" stays as it is.
    const QByteArray tmpl =
        QCoreApplication::translate(kStoreTextContext, SourceTemplate(message.Code)).toUtf8();
    // The views point into tmpl, which therefore has to stay alive during the walk.
    WalkTemplate(
        std::string_view(tmpl.constData(), static_cast<size_t>(tmpl.size())),
        [&](std::string_view words) { shown += QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size())); },
        [&](size_t n) {
            // n counts from zero: with two arguments, n = 2 has no value and shows as "%3".
            if (n < message.Args.size())
                AppendArg(message.Args[n], shown);
            else
                shown += QLatin1Char('%') + QString::number(n + 1);
        });
    return shown;
}

QString ErrorText(const AppError& error)
{
    return StoreText(error.message());
}
