// Empty: this package exists only so that cargo fetches the raylib source.
