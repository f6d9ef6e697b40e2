/*
 * Turns an errno value the caller passes in into lower-case text, which PathError then builds into
 * a Status.
 */
#include "system/posix_error.h"

#include <errno.h>

#include <cstring>

#include "common/quote.h"

namespace gitmsg {

std::string ErrorReason(int err) {
  std::string reason = std::strerror(err);
  for (char& c : reason) {
    // ASCII only, whatever the locale: 'P' becomes 'p', other bytes stay.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return reason;
}

Status PathError(std::string_view op, std::string_view path, int err) {
  std::string text(op);
  text.append(" ").append(Quote(path)).append(": ").append(ErrorReason(err));
  switch (err) {
    case ENOENT:
    // A parent in the path is no directory, so nothing can exist there either.
    case ENOTDIR:
      return Status::NotFound(std::move(text));
    case EEXIST:
      return Status::Exists(std::move(text));
    default:
      return Status::Error(std::move(text));
  }
}

}  // namespace gitmsg
