<?php
// Comment spans of PHP files by token_get_all with TOKEN_PARSE (a file that does not parse is
// rejected). Reads paths on standard input, one a line; prints per file "OK TAB path TAB spans"
// (byte ranges start-end, comma separated) or "ERR TAB path TAB reason". Text outside the PHP tags
// is code, as the file's own output. With QUARVEL_OPEN_COMMENTS set, a file that stops at an
// unterminated comment gives "OPEN TAB path TAB spans": read again without TOKEN_PARSE, the lexer
// gives that comment to the end, as PHP reads it.

function comment_spans(string $src, int $flags = TOKEN_PARSE): array {
    $spans = [];
    $at = 0;
    foreach (@token_get_all($src, $flags) as $token) {
        $text = is_array($token) ? $token[1] : $token;
        if (is_array($token) && ($token[0] === T_COMMENT || $token[0] === T_DOC_COMMENT)) {
            $spans[] = $at . '-' . ($at + strlen($text));
        }
        $at += strlen($text);
    }
    if ($at !== strlen($src)) {
        throw new RuntimeException("the tokens end at $at, the source at " . strlen($src));
    }
    return $spans;
}

while (($path = fgets(STDIN)) !== false) {
    $path = rtrim($path, "\n");
    try {
        $src = file_get_contents($path);
        if ($src === false) {
            throw new RuntimeException('cannot be read');
        }
        try {
            $spans = implode(',', comment_spans($src));
            echo "OK\t$path\t$spans\n";
        } catch (ParseError $error) {
            if (!getenv('QUARVEL_OPEN_COMMENTS') || strpos($error->getMessage(), 'Unterminated comment') !== 0) {
                throw $error;
            }
            $spans = implode(',', comment_spans($src, 0));
            echo "OPEN\t$path\t$spans\n";
        }
    } catch (Throwable $error) {
        echo "ERR\t$path\t", get_class($error), ': ', strtok($error->getMessage(), "\n"), "\n";
    }
}
