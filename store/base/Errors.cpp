/*
 * Builds exceptions from structured messages, a code with arguments that may themselves be
 * messages, and renders each to German text once, at construction. The AppError constructors all
 * end in the one taking Rendered; the factories only choose code and arguments. System error
 * numbers pass through two switches, one for a coarse text and one for an explanation, which are
 * then nested into one message.
 */
#include "store/base/Errors.h"

#include <cerrno>

// The base class is initialised before any member, so what() gets its copy of the text before
// text_ takes it by move.
AppError::AppError(Rendered rendered, Message message)
    : std::runtime_error(rendered.Text), message_(std::move(message)), text_(std::move(rendered.Text)),
      paths_(std::move(rendered.Paths))
{
}

AppError::Rendered AppError::Render(const Message& message)
{
    Rendered rendered;
    RenderGerman(message, rendered.Text, rendered.Paths);
    return rendered;
}

// The message is copied, not moved: argument order is unspecified, and a move could empty it
// before Render reads it.
AppError::AppError(Message message) : AppError(Render(message), message) {}

AppError::AppError(const std::string& text) : AppError(Message{MessageCode::Pieces, {Words(text)}}) {}

// The cause goes in as a nested message rather than as finished text, so its code and arguments
// are kept.
AppError::AppError(const std::string& words, const AppError& cause)
    : AppError(Message{MessageCode::Pieces, {Words(words), Inner(cause.message())}})
{
}

ConvertError ConvertError::NotAnInteger(const std::string& text)
{
    return ConvertError(Say(MessageCode::NotAnInteger, {text}));
}

AppError AppError::Naming(std::initializer_list<std::string_view> pieces)
{
    Message message{MessageCode::Pieces, {}};
    // Pieces alternate, starting with words: {"In ", path, " fehlt"} becomes Words, FileName,
    // Words. A text that begins with a path therefore needs an empty first piece.
    bool isPath = false;
    for (std::string_view piece : pieces) {
        message.Args.push_back(isPath ? FileName(std::string(piece)) : Words(std::string(piece)));
        isPath = !isPath;
    }
    return AppError(std::move(message));
}

namespace {

// The toolkit's own text for an error number.
Message ToolkitText(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return Say(MessageCode::FileNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return Say(MessageCode::FileAccessDenied);
    default:
        return Say(MessageCode::IoError, {std::to_string(code)});
    }
}

// What the user should understand by an error number; Pieces where the
// toolkit's text says all there is.
MessageCode Explanation(int code)
{
    switch (code) {
    case ENOENT: return MessageCode::NoSuchFile;
    case ENOTDIR: return MessageCode::NotAFolder;
    case EACCES: return MessageCode::NoPermission;
    case EPERM: return MessageCode::NotPermitted;
    case EROFS: return MessageCode::ReadOnlyFileSystem;
    case EISDIR: return MessageCode::FolderInTheWay;
    case ENOSPC: return MessageCode::DiskFull;
    case EDQUOT: return MessageCode::QuotaExhausted;
    case EFBIG: return MessageCode::FileTooLarge;
    case ENAMETOOLONG: return MessageCode::NameTooLong;
    case EIO: return MessageCode::DeviceIoError;
    case ELOOP: return MessageCode::LinkLoop;
    case ETXTBSY: return MessageCode::ProgramRunning;
    case EMLINK: return MessageCode::TooManyLinks;
    case EXDEV: return MessageCode::DifferentDisks;
    case EBUSY: return MessageCode::FileBusy;
    case ENOLCK: return MessageCode::FileCannotBeLocked;
    // On Linux EWOULDBLOCK has the same value, so this label covers it and a second one would not
    // compile.
    case EAGAIN: return MessageCode::FileLocked;
    case ENXIO: return MessageCode::DeviceUnreachable;
    case ENODEV: return MessageCode::DeviceNoAccess;
    case EINVAL:
    case EOPNOTSUPP: return MessageCode::NotSupported;
    case EMFILE:
    case ENFILE: return MessageCode::TooManyOpenFiles;
    case ENOMEM: return MessageCode::OutOfMemory;
    case ESTALE: return MessageCode::StaleNetworkFile;
    default: return MessageCode::Pieces;
    }
}

} // namespace

FileError FileError::FromErrno(int code)
{
    return FileError(ToolkitText(code), code);
}

FileError FileError::FromErrno(int code, const std::string& path)
{
    // For ENOENT and path "a.txt", FileNotFound is wrapped with NoSuchFile in FileErrorExplained,
    // and that with the path in FileNamed. A number without an explanation skips the middle layer.
    Message message = ToolkitText(code);
    const MessageCode words = Explanation(code);
    // The new Message is complete before it is assigned, so moving the old one into it is well
    // defined.
    if (words != MessageCode::Pieces)
        message = Message{MessageCode::FileErrorExplained, {Inner(std::move(message)), Inner(Say(words))}};
    if (path.empty())
        return FileError(std::move(message), code);
    return FileError(Message{MessageCode::FileNamed, {Inner(std::move(message)), FileName(path)}}, code);
}

WriteError::WriteError(const std::string& path)
    : AppError(Message{MessageCode::CannotWrite, {FileName(path)}})
{
}

ListTextError ListTextError::LineBreakInValue(const std::string& section, const std::string& key)
{
    // The arguments go in as key, then section, the reverse of the parameter order.
    return ListTextError(Say(MessageCode::LineBreakInValue, {key, section}));
}

ListTextError ListTextError::BadName(const std::string& name)
{
    return ListTextError(Say(MessageCode::BadName, {name}));
}
