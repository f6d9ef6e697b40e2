#include "app/author.h"

namespace gitmsg {
namespace {

// The maker's contact details, kept here and nowhere else.
constexpr char kWebsite[] = "https://git-msg.example.org";
constexpr char kQQ[] = "800012345";
constexpr char kEmail[] = "maintainers@git-msg.example.org";
// The licence's notice (LICENSE), with the version from the build.
constexpr char kRights[] = "git-msg " GIT_MSG_VERSION
                           ", Copyright (c) 2026 the git-msg authors. "
                           "BSD 2-Clause License.";

constexpr char kSeparator[] = "----------------------------------------";

}  // namespace

void Author(std::ostream& out) {
  out << "welcome to our website " << kWebsite << '\n'
      << kSeparator << '\n'
      << "腾讯扣扣：" << kQQ << '\n'
      << "电子邮箱：" << kEmail << '\n'
      << kSeparator << '\n'
      << kRights << '\n';
  out.flush();
}

}  // namespace gitmsg
