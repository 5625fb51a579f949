/* The floor a command is held against: a process that starts and returns. */
int main(void) { return 0; }
