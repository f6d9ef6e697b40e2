// The about screen.
#ifndef GIT_MSG_APP_AUTHOR_H_
#define GIT_MSG_APP_AUTHOR_H_

#include <ostream>

namespace gitmsg {

// Prints the six lines of the about screen: web address, separator,
// instant-messenger number, e-mail address, separator, rights notice.
void Author(std::ostream& out);

}  // namespace gitmsg

#endif  // GIT_MSG_APP_AUTHOR_H_
