// Linked with every object of one game library and only the libraries below it: a call into a higher
// layer fails to link here.
int main() { return 0; }
