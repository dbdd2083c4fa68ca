<?php
// Comment spans of PHP files by token_get_all with TOKEN_PARSE (a file that does not parse is
// rejected). Reads paths on standard input, one a line; prints per file "OK TAB path TAB spans"
// (byte ranges start-end, comma separated) or "ERR TAB path TAB reason". Text outside the PHP tags
// is code, as the file's own output.

function comment_spans(string $src): array {
    $spans = [];
    $at = 0;
    foreach (token_get_all($src, TOKEN_PARSE) as $token) {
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
        $spans = implode(',', comment_spans($src));
        echo "OK\t$path\t$spans\n";
    } catch (Throwable $error) {
        echo "ERR\t$path\t", get_class($error), ': ', strtok($error->getMessage(), "\n"), "\n";
    }
}
