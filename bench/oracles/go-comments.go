// Comment spans of Go files by go/scanner. Reads paths on standard input, one a line; prints per
// file "OK TAB path TAB spans" (byte ranges start-end, comma separated) or "ERR TAB path TAB reason".
package main

import (
	"bufio"
	"bytes"
	"fmt"
	"go/scanner"
	"go/token"
	"os"
	"strings"
)

// commentEnd finds where the comment at start ends in the source itself: the scanner's text of a
// comment has its carriage returns taken out.
func commentEnd(src []byte, start int) int {
	if bytes.HasPrefix(src[start:], []byte("//")) {
		if n := bytes.IndexByte(src[start:], '\n'); n >= 0 {
			return start + n
		}
		return len(src)
	}
	return start + 2 + bytes.Index(src[start+2:], []byte("*/")) + 2
}

func commentSpans(src []byte) ([]string, error) {
	fset := token.NewFileSet()
	file := fset.AddFile("", fset.Base(), len(src))
	var errs scanner.ErrorList
	var s scanner.Scanner
	s.Init(file, src, func(pos token.Position, msg string) { errs.Add(pos, msg) }, scanner.ScanComments)
	var spans []string
	for {
		pos, tok, _ := s.Scan()
		if tok == token.EOF {
			break
		}
		if tok == token.COMMENT {
			start := file.Offset(pos)
			spans = append(spans, fmt.Sprintf("%d-%d", start, commentEnd(src, start)))
		}
	}
	return spans, errs.Err()
}

func main() {
	in := bufio.NewScanner(os.Stdin)
	in.Buffer(make([]byte, 1<<20), 1<<20)
	out := bufio.NewWriter(os.Stdout)
	defer out.Flush()
	for in.Scan() {
		path := in.Text()
		src, err := os.ReadFile(path)
		var spans []string
		if err == nil {
			spans, err = commentSpans(src)
		}
		if err != nil {
			fmt.Fprintf(out, "ERR\t%s\t%s\n", path, strings.SplitN(err.Error(), "\n", 2)[0])
			continue
		}
		fmt.Fprintf(out, "OK\t%s\t%s\n", path, strings.Join(spans, ","))
	}
	if err := in.Err(); err != nil {
		fmt.Fprintln(os.Stderr, err)
		os.Exit(1)
	}
}
