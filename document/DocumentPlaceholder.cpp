namespace kelvoran {}
