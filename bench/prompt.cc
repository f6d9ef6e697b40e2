// The yardstick for start-up and memory: a C++ program that only prints a
// prompt and reads a line.
#include <iostream>
#include <string>

int main() {
  std::cout << "prompt: " << std::flush;
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
