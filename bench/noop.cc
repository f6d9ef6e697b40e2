// A program that does nothing: the bench's stand-in git, and the measure of
// what starting one more process costs on this machine.
int main() { return 0; }
