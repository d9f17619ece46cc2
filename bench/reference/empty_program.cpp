// A C++ program that does nothing, linked with the same libraries as the door: what loading
// them costs, beside the door's own start-up.
#include <string>

int main(int argc, char** argv) {
  std::string name = argc > 0 ? argv[0] : "";
  return name.empty() ? 1 : 0;
}
